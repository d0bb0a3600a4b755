#pragma once
// The SDL2_mixer device: voice i is mixer channel i, allocated 16 at a time as sources appear.
// Clips are decoded to the mixer's format (44.1 kHz stereo, 16-bit) on their first play and kept
// with the clip, except that one long clip at a time (music) streams through the mixer's music
// player: a minute decoded would take 10 MB. SDL_mixer is one per process, so only one of these
// can be open at a time.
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
    // Clips at least this long stream when the music player is free.
    static constexpr float kStreamSeconds = 8.0f;
    // Whether the voice's clip streams (rather than playing a decoded chunk).
    bool Streams(int voice) const { return voice >= 0 && voice == mMusicVoice; }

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
    bool PlayStreamed(int voice, const AudioClip& clip, bool loop, float volume);
    void StopStreamed();
    Log& mLog;
    int mChannels = 0;
    int mMusicVoice = -1;      // the voice on the music player, if any
    void* mMusic = nullptr;    // its Mix_Music, reading the clip's bytes in place
};

}  // namespace engine
