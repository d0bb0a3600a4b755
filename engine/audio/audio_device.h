#pragma once
// AudioDevice: voices that play clips. One voice per audio source (one mixer channel on the SDL
// device). The base keeps the time of every voice from a clock, so a device with no sound output
// (the null device of headless runs) still reports "playing" exactly as long as the clip lasts.
//
// Volumes are 0..1 and apply at once, also to a playing voice. A paused voice is not playing.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioDevice {
  public:
    // `clock` gives seconds, monotonic (the world's unscaled time, or the wall clock).
    explicit AudioDevice(std::function<double()> clock) : mClock(std::move(clock)) {}
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual const char* Name() const { return "null"; }

    int CreateVoice();  // -1 when the device has no more voices
    void DestroyVoice(int voice);
    // False when the clip cannot be played (the voice is then stopped).
    bool Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume);
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    void SetVolume(int voice, float volume);
    void SetLoop(int voice, bool loop);

    bool IsPlaying(int voice) const;
    bool IsPaused(int voice) const;
    float Time(int voice) const;    // seconds into the clip (wraps when looping)
    float Volume(int voice) const;  // as applied
    int PlayingCount() const;

    // The app went to the background (or came back): every playing voice holds, and only those
    // resume; voices paused by the game stay paused.
    void SetSuspended(bool suspended);
    bool Suspended() const { return mSuspended; }

  protected:
    // Backend hooks; the null device has none.
    virtual bool OnCreateVoice(int /*voice*/) { return true; }
    virtual bool OnPlay(int /*voice*/, const AudioClip&, bool /*loop*/, float /*volume*/) { return true; }
    virtual void OnStop(int /*voice*/) {}
    virtual void OnPause(int /*voice*/) {}
    virtual void OnResume(int /*voice*/) {}
    virtual void OnVolume(int /*voice*/, float /*volume*/) {}
    // Whether the backend still plays the voice; `byClock` is what the clock says.
    virtual bool OnStillPlaying(int /*voice*/, bool byClock) const { return byClock; }

  private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        bool playing = false;  // started and not stopped (may be paused)
        bool paused = false;
        float volume = 1;
        double start = 0;  // clock time the clip's time 0 corresponds to
        double pausedAt = 0;
        bool suspended = false;  // held by SetSuspended, not by the game
    };
    bool Valid(int voice) const {
        return voice >= 0 && voice < int(mVoices.size()) && mVoices[size_t(voice)].used;
    }
    double Elapsed(const Voice& v) const { return (v.paused ? v.pausedAt : mClock()) - v.start; }

    std::function<double()> mClock;
    std::vector<Voice> mVoices;
    bool mSuspended = false;
};

// The null device: no sound, exact timing. Used headless and when no audio device opens.
using NullAudioDevice = AudioDevice;

}  // namespace engine
