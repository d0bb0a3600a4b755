/*
 * Connects a component's clip, volume and loop settings to one voice on the world's audio device.
 * The voice is created by the first Play, so a source that never plays takes none. Other calls go
 * through Device and do nothing to the device while there is no voice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_service.h"
#include "engine/core/world.h"

namespace engine {

AudioSource::~AudioSource() = default;

// Uses Get rather than Of, so asking about a silent source does not create the service.
AudioDevice* AudioSource::Device() const {
    auto* s = world().Get<AudioService>();
    AudioDevice* d = s ? &s->device() : nullptr;
    return d == mDevice ? d : nullptr;  // a voice of a replaced device is gone
}

// A failed CreateVoice is remembered too: mDevice is set and mVoice stays -1, so the error is
// logged once for that device, not at each Play.
int AudioSource::Voice() {
    AudioDevice& d = AudioService::Of(world()).device();
    if (mDevice != &d) {
        mDevice = &d;
        mVoice = d.CreateVoice();
        if (mVoice < 0) world().log().Error("AudioSource on '" + gameObject().name + "': no voice left");
    }
    return mVoice;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == mClip) return;
    // Stops while the old clip is still held; setting the same clip again returned earlier and
    // lets it play on.
    Stop();
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float v) {
    mVolume = std::clamp(v, 0.0f, 1.0f);
    if (auto* d = Device()) d->SetVolume(mVoice, mVolume);
}

void AudioSource::SetLoop(bool loop) {
    mLoop = loop;
    if (auto* d = Device()) d->SetLoop(mVoice, loop);
}

void AudioSource::Play() {
    if (!mClip) return;
    int v = Voice();
    if (v >= 0) mDevice->Play(v, mClip, mLoop, mVolume);
}

void AudioSource::Pause() {
    if (auto* d = Device()) d->Pause(mVoice);
}

void AudioSource::UnPause() {
    if (auto* d = Device()) d->Resume(mVoice);
}

void AudioSource::Stop() {
    if (auto* d = Device()) d->Stop(mVoice);
}

bool AudioSource::isPlaying() const {
    auto* d = Device();
    return d && d->IsPlaying(mVoice);
}

float AudioSource::time() const {
    auto* d = Device();
    return d ? d->Time(mVoice) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && mClip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (auto* d = Device()) d->DestroyVoice(mVoice);
    mVoice = -1;
    mDevice = nullptr;
}

// The fields bind the members directly, so a volume written this way skips the clamp in SetVolume;
// the device clamps it at Play.
void AudioSource::Reflect(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::mClip);
    t.Field("volume", &AudioSource::mVolume);
    t.Field("loop", &AudioSource::mLoop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Method("Play", &AudioSource::Play);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
    t.Method("Stop", &AudioSource::Stop);
}

}  // namespace engine

using engine::AudioSource;
ENGINE_REGISTER_COMPONENT(AudioSource);
