/*
 * Keeps the state and timing of the voices and calls the backend hooks when that state changes. A
 * voice's position is the clock minus its start time, and a pause freezes it at pausedAt until
 * Resume moves the start forward. Calls with an invalid voice index do nothing or return a neutral
 * value. The playing flag outlives the end of a clip, so IsPlaying works out the real answer when
 * asked.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Reuses the lowest free slot before growing the list. If the backend refuses, the slot stays
// marked unused and a later call can try it again.
int AudioDevice::CreateVoice() {
    int index = -1;
    for (size_t i = 0; i < mVoices.size(); ++i)
        if (!mVoices[i].used) {
            index = int(i);
            break;
        }
    if (index < 0) {
        index = int(mVoices.size());
        mVoices.emplace_back();
    }
    if (!OnCreateVoice(index)) return -1;
    mVoices[size_t(index)] = Voice{};
    mVoices[size_t(index)].used = true;
    return index;
}

void AudioDevice::DestroyVoice(int voice) {
    if (!Valid(voice)) return;
    Stop(voice);
    mVoices[size_t(voice)] = Voice{};
}

bool AudioDevice::Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
    if (!Valid(voice)) return false;
    Voice& v = mVoices[size_t(voice)];
    // The old sound must stop before v.clip is replaced, since that may drop the last reference to
    // bytes the backend still reads.
    if (v.playing) OnStop(voice);
    v.playing = v.paused = v.suspended = false;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.clip = clip;
    if (!clip || !OnPlay(voice, *clip, loop, v.volume)) return false;
    v.playing = true;
    // Taken after OnPlay, so time spent decoding in the hook does not count as played time.
    v.start = mClock();
    return true;
}

void AudioDevice::Stop(int voice) {
    if (!Valid(voice)) return;
    Voice& v = mVoices[size_t(voice)];
    if (v.playing) OnStop(voice);
    v.playing = v.paused = v.suspended = false;
}

void AudioDevice::Pause(int voice) {
    if (Valid(voice) && mVoices[size_t(voice)].suspended) {
        mVoices[size_t(voice)].suspended = false;  // already held: now it stays paused
        return;
    }
    // A clip that has run out or is already paused is left alone, which keeps the first pausedAt.
    if (!IsPlaying(voice)) return;
    Voice& v = mVoices[size_t(voice)];
    v.paused = true;
    v.pausedAt = mClock();
    OnPause(voice);
}

void AudioDevice::Resume(int voice) {
    if (!Valid(voice)) return;
    Voice& v = mVoices[size_t(voice)];
    if (!v.playing || !v.paused) return;
    // Moves the start by the length of the pause: started at 10, paused at 13 and resumed at 20
    // gives a start of 17, so the position is still 3 seconds.
    v.start += mClock() - v.pausedAt;
    v.paused = false;
    OnResume(voice);
}

void AudioDevice::SetVolume(int voice, float volume) {
    if (!Valid(voice)) return;
    Voice& v = mVoices[size_t(voice)];
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    if (v.playing) OnVolume(voice, v.volume);
}

void AudioDevice::SetLoop(int voice, bool loop) {
    if (Valid(voice)) mVoices[size_t(voice)].loop = loop;  // takes effect at the next Play
}

bool AudioDevice::IsPlaying(int voice) const {
    if (!Valid(voice)) return false;
    const Voice& v = mVoices[size_t(voice)];
    if (!v.playing || v.paused || !v.clip) return false;
    bool byClock = v.loop || Elapsed(v) < double(v.clip->length());
    return OnStillPlaying(voice, byClock);
}

bool AudioDevice::IsPaused(int voice) const {
    return Valid(voice) && mVoices[size_t(voice)].playing && mVoices[size_t(voice)].paused;
}

float AudioDevice::Time(int voice) const {
    if (!Valid(voice)) return 0;
    const Voice& v = mVoices[size_t(voice)];
    if (!v.playing || !v.clip) return 0;
    double len = v.clip->length();
    double t = Elapsed(v);
    if (len <= 0) return 0;
    // A 2-second clip looping for 5 seconds reports 1. Without looping, the position stops at the
    // clip's length until the voice is stopped.
    if (v.loop) return float(std::fmod(t, len));
    return float(std::min(t, len));
}

float AudioDevice::Volume(int voice) const {
    return Valid(voice) ? mVoices[size_t(voice)].volume : 0.0f;
}

void AudioDevice::SetSuspended(bool suspended) {
    if (suspended == mSuspended) return;
    mSuspended = suspended;
    for (size_t i = 0; i < mVoices.size(); ++i) {
        Voice& v = mVoices[i];
        if (suspended && IsPlaying(int(i))) {
            Pause(int(i));
            // Set after Pause, because Pause on a voice already marked suspended just clears the
            // mark and returns.
            v.suspended = true;
        } else if (!suspended && v.suspended) {
            v.suspended = false;
            Resume(int(i));
        }
    }
}

int AudioDevice::PlayingCount() const {
    int n = 0;
    for (size_t i = 0; i < mVoices.size(); ++i) n += IsPlaying(int(i)) ? 1 : 0;
    return n;
}

}  // namespace engine
