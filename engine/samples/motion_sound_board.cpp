/*
 * Plays looping music and ambience, and fires effects and a figure's animation from key presses.
 * Awake() makes the ten audio sources that Start() and PlayEffect() rely on, so it has to run
 * before them. Update() reads the keys and steps the volume that the two loops share.
 */
#include "engine/samples/motion_sound_board.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace engine::samples {

void MotionSoundBoard::Awake() {
    auto make = [this] {
        auto* s = gameObject().AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    };
    mMusic = make();
    mAmbience = make();
    for (int i = 0; i < 8; ++i) mVoices.push_back(make());
}

void MotionSoundBoard::Start() {
    for (auto [source, clip] : {std::pair{mMusic, music}, std::pair{mAmbience, ambience}}) {
        // An unassigned loop is skipped, so its source is never started here.
        if (!clip) continue;
        source->SetClip(clip);
        source->SetLoop(true);
        source->SetVolume(musicVolume);
        source->Play();
    }
}

bool MotionSoundBoard::PlayEffect(int index) {
    if (index < 0 || index >= int(effects.size()) || !effects[size_t(index)]) return false;
    // Takes the first idle voice, so a new effect does not cut off one still playing.
    for (auto* v : mVoices) {
        if (v->isPlaying()) continue;
        v->SetClip(effects[size_t(index)]);
        v->SetVolume(effectVolume);
        v->Play();
        world().log().Info("play " + effects[size_t(index)]->name());
        return true;
    }
    return false;  // all eight voices busy
}

void MotionSoundBoard::Update() {
    auto& in = world().input();
    // keys[i] starts effects[i]; a key with no matching effect is turned down by PlayEffect().
    for (size_t i = 0; i < keys.size(); ++i)
        if (in.GetKeyDown(keys[i])) PlayEffect(int(i));
    // "=" wins if both keys go down in one frame. The clamp below turns 0.95 + 0.1 into 1.
    float step = in.GetKeyDown("=") ? 0.1f : in.GetKeyDown("-") ? -0.1f : 0.0f;
    if (step != 0) {
        musicVolume = std::clamp(musicVolume + step, 0.0f, 1.0f);
        mMusic->SetVolume(musicVolume);
        mAmbience->SetVolume(musicVolume);
        world().log().Info("music volume " + std::to_string(musicVolume));
    }
    // Without a figure, or without an Animator on it, the key does nothing.
    if (in.GetKeyDown("space"))
        if (auto* f = figure.get())
            if (auto* a = f->GetComponent<Animator>()) a->SetTrigger("Throw");
}

void MotionSoundBoard::Reflect(TypeInfo<MotionSoundBoard>& t) {
    t.Field("music", &MotionSoundBoard::music);
    t.Field("ambience", &MotionSoundBoard::ambience);
    t.Field("effects", &MotionSoundBoard::effects);
    t.Field("keys", &MotionSoundBoard::keys);
    t.Field("musicVolume", &MotionSoundBoard::musicVolume);
    t.Field("effectVolume", &MotionSoundBoard::effectVolume);
    t.Field("figure", &MotionSoundBoard::figure);
}

}  // namespace engine::samples

using engine::samples::MotionSoundBoard;
ENGINE_REGISTER_COMPONENT(MotionSoundBoard);
