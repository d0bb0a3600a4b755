#pragma once
// AudioClip: a sound file held in memory (WAV: PCM 8/16/24/32-bit or float; OGG: Vorbis), with its
// length read from the header so the null device can keep time without decoding. The SDL device
// decodes it to the mixer's format the first time it plays.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

class AudioClip final : public Asset {
  public:
    enum class Format { Wav, Ogg };

    // Parses the header of WAV or OGG bytes; null and `error` set when they are not a sound we read.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string& error);

    // The last part of the asset path ("Sound/Coin" -> "Coin"), as classic engines name clips.
    std::string name() const;
    Format format() const { return mFormat; }
    int channels() const { return mChannels; }
    int frequency() const { return mFrequency; }  // samples per second
    int64_t samples() const { return mSamples; }  // per channel
    float length() const { return mFrequency > 0 ? float(double(mSamples) / mFrequency) : 0.0f; }  // seconds
    const std::vector<uint8_t>& bytes() const { return mBytes; }

    // Decoded form owned by the device that made it (the SDL mixer's chunk).
    mutable std::shared_ptr<void> deviceData;

  private:
    Format mFormat = Format::Wav;
    int mChannels = 0;
    int mFrequency = 0;
    int64_t mSamples = 0;
    std::vector<uint8_t> mBytes;
};

template <>
struct AssetTraits<AudioClip> {
    // Found by path with one of the extensions .wav, .ogg.
    static std::shared_ptr<AudioClip> Load(Assets& assets, std::string_view path, bool quiet);
    static std::shared_ptr<AudioClip> LoadFile(Assets& assets, const std::filesystem::path& file, Log& log);
};

// 16-bit PCM WAV bytes of interleaved samples in [-1, 1] (tests and tools).
std::vector<uint8_t> EncodeWav16(const std::vector<float>& interleaved, int channels, int frequency);

}  // namespace engine
