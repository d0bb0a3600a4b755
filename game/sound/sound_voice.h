#pragma once
// The sound manager's voices, behind a small seam until the engine's audio sources arrive: a
// backend (a world service) loads clips and makes voices. Without one the manager uses the null
// backend, whose voices keep time like the null audio device: a clip "plays" for its length in
// real time, so "is playing" ends when the sound would have.
#include <map>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace game {

struct SoundClip {
    std::string name;     // the registry's resource name it was loaded for
    float length = 0.0f;  // seconds
};

class SoundVoice {
public:
    virtual ~SoundVoice() = default;
    virtual void SetClip(std::shared_ptr<const SoundClip> clip) = 0;  // null clears it
    virtual const SoundClip* clip() const = 0;
    virtual void SetVolume(float v) = 0;  // 0..1
    virtual float volume() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool loop() const = 0;
    virtual void Play() = 0;   // from the start, or on from where Pause left it
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;
    // Real seconds since the last call (the null device keeps time with it).
    virtual void Tick(float /*seconds*/) {}
};

class SoundBackend : public engine::Service {
public:
    // The clip at asset path `path` (no extension), named `name`; null and an error when missing.
    virtual std::shared_ptr<const SoundClip> LoadClip(engine::World& world, const std::string& path,
                                                      const std::string& name) = 0;
    virtual std::unique_ptr<SoundVoice> CreateVoice(engine::World& world) = 0;
};

// Voices that keep time without a device; clips are WAV files whose header gives the length.
class NullSoundBackend final : public SoundBackend {
public:
    std::shared_ptr<const SoundClip> LoadClip(engine::World& world, const std::string& path,
                                              const std::string& name) override;
    std::unique_ptr<SoundVoice> CreateVoice(engine::World& world) override;

private:
    std::map<std::string, std::shared_ptr<const SoundClip>> mClips;
};

// Length in seconds of a PCM WAV file's data; false (and `error`) when it is not one.
bool WavLength(const std::string& bytes, float& seconds, std::string& error);

}  // namespace game
