#pragma once
// The SDL2_mixer device: voice i is mixer channel i, allocated 16 at a time as sources appear.
// Clips are decoded to the mixer's format (44.1 kHz stereo, 16-bit) on their first play and kept
// with the clip. SDL_mixer is one per process, so only one of these can be open at a time.
#include <memory>

#include "engine/audio/audio_device.h"

namespace engine {

class Log;

class SdlAudioDevice final : public AudioDevice {
  public:
    // Null (and a warning naming SDL's error) when no audio device can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(Log& log);
    ~SdlAudioDevice() override;

    const char* Name() const override { return "sdl-mixer"; }
    int AllocatedChannels() const { return mChannels; }

  protected:
    bool OnCreateVoice(int voice) override;
    bool OnPlay(int voice, const AudioClip& clip, bool loop, float volume) override;
    void OnStop(int voice) override;
    void OnPause(int voice) override;
    void OnResume(int voice) override;
    void OnVolume(int voice, float volume) override;
    bool OnStillPlaying(int voice, bool byClock) const override;

  private:
    explicit SdlAudioDevice(Log& log);
    Log& mLog;
    int mChannels = 0;
};

}  // namespace engine
