#pragma once
// Sample behaviour: two music loops on their own sources and a pool of eight effect voices; key
// i of `keys` plays effects[i] on the first free voice. "-" and "=" turn the music down and up
// (at once, while it plays); "space" sets the trigger "Throw" on `figure`'s animator.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace engine {
class AudioSource;
}

namespace engine::samples {

class MotionSoundBoard final : public Behaviour {
  public:
    std::shared_ptr<AudioClip> music;
    std::shared_ptr<AudioClip> ambience;
    std::vector<std::shared_ptr<AudioClip>> effects;
    std::vector<std::string> keys;
    float musicVolume = 0.6f;
    float effectVolume = 0.9f;
    Ref<GameObject> figure;

    void Awake() override;
    void Start() override;
    void Update() override;
    bool PlayEffect(int index);
    static void Reflect(TypeInfo<MotionSoundBoard>& t);

  private:
    AudioSource* mMusic = nullptr;
    AudioSource* mAmbience = nullptr;
    std::vector<AudioSource*> mVoices;
};

}  // namespace engine::samples
