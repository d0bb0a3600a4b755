/*
 * Plays voices through SDL_mixer, with the voice index used as the channel number. Open starts SDL
 * audio and the mixer, and the destructor shuts both down. OnPlay either streams a long clip
 * through the single music player or plays a decoded chunk on the voice's channel. The other
 * playback hooks ask Streams which of the two holds the voice, because music and channels have
 * separate mixer calls.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
// Process-wide guard for the mixer: set once Mix_OpenAudio succeeds and cleared at the end of the
// destructor.
bool gOpen = false;

double WallSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}
// Maps 0..1 to the mixer's integer scale, whose maximum is 128: 0.5 becomes 64.
int MixVolume(float v) {
    return int(std::lround(v * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudioDevice::SdlAudioDevice(Log& log) : AudioDevice(WallSeconds), mLog(log) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Log& log) {
    if (gOpen) {
        log.Warning("audio: the SDL mixer is already open in this process");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("audio: SDL audio unavailable: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // The mix is mono at the rate the sounds are made in (nothing pans): a decoded clip then
    // takes what its file takes. A stereo mix would double every clip, and SDL's conversion
    // buffer keeps four times the file for a clip it has converted.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        log.Warning(std::string("audio: cannot open the audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    gOpen = true;
    auto d = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(log));
    d->mChannels = Mix_AllocateChannels(16);
    log.Info(std::string("audio: SDL mixer open on '") +
             (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + "'");
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    // The music must be halted and freed while the mixer is still open.
    StopStreamed();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

bool SdlAudioDevice::OnCreateVoice(int voice) {
    // Rounds up to the next block of 16: with 16 channels, voice 16 asks for (16 / 16 + 1) * 16 =
    // 32. The second test catches a mixer that granted fewer.
    if (voice >= mChannels) mChannels = Mix_AllocateChannels((voice / 16 + 1) * 16);
    if (voice >= mChannels) {
        mLog.Error("audio: cannot allocate mixer channel " + std::to_string(voice));
        return false;
    }
    return true;
}

bool SdlAudioDevice::PlayStreamed(int voice, const AudioClip& clip, bool loop, float volume) {
    // The voice keeps the clip (and so its bytes) for as long as it plays.
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), int(clip.bytes().size()));
    // The argument 1 hands rw to the mixer, which closes it, so it is not freed here even when
    // loading fails.
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) return false;
    Mix_VolumeMusic(MixVolume(volume));
    // For music, 1 means play once, while the channel call in OnPlay counts extra repeats and uses
    // 0 for the same thing.
    if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) {
        Mix_FreeMusic(music);
        return false;
    }
    // Recorded after playback has started, so a failed attempt leaves Streams false and OnPlay can
    // fall back to a chunk.
    mMusic = music;
    mMusicVoice = voice;
    return true;
}

void SdlAudioDevice::StopStreamed() {
    if (!mMusic) return;
    Mix_HaltMusic();
    Mix_FreeMusic(static_cast<Mix_Music*>(mMusic));
    mMusic = nullptr;
    mMusicVoice = -1;
}

// A clip of 8 seconds or more streams if the music player is free. If it is taken, or streaming
// fails, the clip is decoded whole like a short one. The player counts as taken until its voice is
// stopped, even after the music has run out.
bool SdlAudioDevice::OnPlay(int voice, const AudioClip& clip, bool loop, float volume) {
    if (clip.length() >= kStreamSeconds && !mMusic && PlayStreamed(voice, clip, loop, volume)) return true;
    if (!clip.deviceData) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), int(clip.bytes().size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            mLog.Error("audio: cannot decode clip '" + clip.assetPath + "': " + Mix_GetError());
            return false;
        }
        // The chunk lives with the clip, so later plays and other voices share one decoded copy,
        // and the deleter frees it with the last reference.
        clip.deviceData =
            std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
    // Set before playback starts, because a channel keeps the volume of its previous use.
    Mix_Volume(voice, MixVolume(volume));
    if (Mix_PlayChannel(voice, static_cast<Mix_Chunk*>(clip.deviceData.get()), loop ? -1 : 0) < 0) {
        mLog.Error("audio: cannot play clip '" + clip.assetPath + "': " + Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioDevice::OnStop(int voice) {
    if (Streams(voice)) StopStreamed();
    else Mix_HaltChannel(voice);
}
void SdlAudioDevice::OnPause(int voice) {
    if (Streams(voice)) Mix_PauseMusic();
    else Mix_Pause(voice);
}
void SdlAudioDevice::OnResume(int voice) {
    if (Streams(voice)) Mix_ResumeMusic();
    else Mix_Resume(voice);
}
void SdlAudioDevice::OnVolume(int voice, float volume) {
    if (Streams(voice)) Mix_VolumeMusic(MixVolume(volume));
    else Mix_Volume(voice, MixVolume(volume));
}
// Ignores the clock's opinion and asks the mixer. The mixer also counts paused sound as playing,
// but IsPlaying has ruled out paused voices before this call.
bool SdlAudioDevice::OnStillPlaying(int voice, bool) const {
    if (Streams(voice)) return Mix_PlayingMusic() != 0;
    return Mix_Playing(voice) != 0;
}

}  // namespace engine
