/*
 * Plays sounds without a device: a voice only counts the seconds it is given. The backend reads a
 * WAV file, works out the clip's length from its chunks and shares the cached clip between
 * requests. A playing voice advances only through Tick, so without those calls a started sound
 * would not end by itself.
 */
#include "game/sound/sound_voice.h"

#include <cstring>

namespace game {

namespace {

class NullVoice final : public SoundVoice {
public:
    void SetClip(std::shared_ptr<const SoundClip> c) override {
        mClip = std::move(c);
        mPlaying = false;
        mTime = 0;
    }
    const SoundClip* clip() const override { return mClip.get(); }
    void SetVolume(float v) override { mVolume = v < 0 ? 0 : v > 1 ? 1 : v; }
    float volume() const override { return mVolume; }
    void SetLoop(bool l) override { mLoop = l; }
    bool loop() const override { return mLoop; }
    void Play() override {
        if (!mClip) return;
        // Only a paused voice keeps its position: paused at 1.5 s, it goes on from there. A voice
        // that is already playing starts again from 0.
        if (!mPaused) mTime = 0;
        mPaused = false;
        mPlaying = true;
    }
    void Pause() override {
        if (!mPlaying) return;
        mPlaying = false;
        mPaused = true;
    }
    void Stop() override {
        mPlaying = false;
        mPaused = false;
        mTime = 0;
    }
    bool isPlaying() const override { return mPlaying; }
    void Tick(float seconds) override {
        if (!mPlaying || !mClip) return;
        mTime += seconds;
        if (mTime < mClip->length) return;
        // The overshoot carries into the next round: a 2 s clip at 2.2 s continues at 0.2 s. A
        // looping clip of zero length is stopped instead, since subtracting 0 would never finish.
        if (mLoop && mClip->length > 0) {
            while (mTime >= mClip->length) mTime -= mClip->length;
        } else {
            Stop();
        }
    }

private:
    std::shared_ptr<const SoundClip> mClip;
    float mVolume = 1;
    bool mLoop = false;
    bool mPlaying = false;
    bool mPaused = false;
    double mTime = 0;
};

// The casts to uint8_t keep bytes of 0x80 and above from being sign-extended where char is signed.
// Bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t Le32(const char* p) {
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}

}  // namespace

bool WavLength(const std::string& b, float& seconds, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        uint32_t size = Le32(b.data() + pos + 4);
        const char* id = b.data() + pos;
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16 && pos + 8 + 16 <= b.size()) {
            byteRate = Le32(b.data() + pos + 8 + 8);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (byteRate == 0) {
                error = "no format chunk before the data";
                return false;
            }
            // A data size that runs past the end of the file is cut to the bytes present. At
            // 176400 bytes per second, 352800 bytes last 2 s.
            uint64_t avail = b.size() - (pos + 8);
            seconds = float(double(std::min<uint64_t>(size, avail)) / byteRate);
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

std::shared_ptr<const SoundClip> NullSoundBackend::LoadClip(engine::World& world, const std::string& path,
                                                            const std::string& name) {
    if (auto it = mClips.find(path); it != mClips.end()) return it->second;
    auto bytes = world.assets().ReadText(path, {".wav"});
    if (!bytes) return nullptr;
    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    std::string error;
    if (!WavLength(*bytes, clip->length, error)) {
        world.log().Errorf("sound '{}.wav': {}", path, error);
        return nullptr;
    }
    // Only good clips are cached, so a missing or broken file is read again on the next request.
    mClips[path] = clip;
    return clip;
}

std::unique_ptr<SoundVoice> NullSoundBackend::CreateVoice(engine::World&) { return std::make_unique<NullVoice>(); }

}  // namespace game
