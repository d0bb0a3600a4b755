#pragma once
// AudioSource: plays one clip at a time on its own voice of the world's audio device.
// Designer fields: "clip" (asset path under Sound/...), "volume" (0..1, default 1), "loop",
// "playOnAwake" (default true: plays when enabled, if it has a clip). Disabling the source stops it.
// Volume changes apply at once to a playing clip; a loop change takes effect at the next Play.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace engine {

class AudioDevice;

class AudioSource final : public Behaviour {
  public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return mClip; }
    void SetClip(std::shared_ptr<AudioClip> clip);  // stops the playing clip when it changes
    float volume() const { return mVolume; }
    void SetVolume(float v);
    bool loop() const { return mLoop; }
    void SetLoop(bool loop);
    bool playOnAwake = true;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeInfo<AudioSource>& t);

  private:
    AudioDevice* Device() const;
    int Voice();
    std::shared_ptr<AudioClip> mClip;
    float mVolume = 1;
    bool mLoop = false;
    int mVoice = -1;
    AudioDevice* mDevice = nullptr;  // the device mVoice belongs to
};

}  // namespace engine
