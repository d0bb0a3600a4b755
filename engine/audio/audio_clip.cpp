/*
 * Turns WAV or Ogg Vorbis bytes into an AudioClip, and float samples into 16-bit WAV bytes. Load
 * resolves an asset path, LoadFile reads that file whole, and FromBytes chooses a parser that
 * takes channels, rate and length from the headers. The parsers decode no sound; the raw bytes
 * move into the clip unchanged once the headers are accepted. A failure travels up as a null clip
 * plus an error text, which LoadFile logs with the file name.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine {

namespace {

// Builds the value byte by byte, lowest byte first, so neither the host's byte order nor the
// pointer's alignment matters: 44 AC 00 00 in hex gives 44100. The caller must have checked that
// four bytes are there.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint64_t U64(const uint8_t* p) {
    return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32;
}

// Walks the chunks after the 12-byte RIFF header and returns at the first data chunk, so fmt has
// to come before it. On failure the output values may already be partly filled; FromBytes then
// drops the clip that holds them.
bool ParseWav(const std::vector<uint8_t>& b, int& channels, int& rate, int64_t& samples, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int bits = 0, tag = 0;
    bool haveFmt = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        uint32_t size = U32(b.data() + pos + 4);
        const uint8_t* body = b.data() + pos + 8;
        // Cannot wrap below zero, because the loop condition guarantees that the 8-byte chunk
        // header fits.
        size_t avail = b.size() - (pos + 8);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                error = "fmt chunk too short";
                return false;
            }
            tag = U16(body);
            channels = U16(body + 2);
            rate = int(U32(body + 4));
            bits = U16(body + 14);
            // The tag that counts is in the first two bytes of the sub-format, at offset 24. If
            // the chunk is too short to hold it, the tag stays 0xFFFE and the data branch rejects
            // the file.
            if (tag == 0xFFFE && size >= 26 && avail >= 26) tag = U16(body + 24);  // extensible: sub-format
            haveFmt = true;
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            if (!haveFmt) {
                error = "data chunk before the fmt chunk";
                return false;
            }
            // Besides limiting the formats, these checks keep the division below from dividing by
            // zero: channels is at least 1 and bits / 8 is at least 1.
            if ((tag != 1 && tag != 3) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
                (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
                error = "unsupported WAV format (tag " + std::to_string(tag) + ", " +
                        std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz, " +
                        std::to_string(bits) + " bits)";
                return false;
            }
            uint64_t bytes = std::min<uint64_t>(size, avail);  // a truncated file plays what it has
            // Counts samples per channel, dropping an incomplete last frame: 402 bytes of 16-bit
            // stereo are 402 / (2 * 2) = 100 samples.
            samples = int64_t(bytes / (uint64_t(channels) * (bits / 8)));
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    error = haveFmt ? "no data chunk" : "no fmt chunk";
    return false;
}

// Ogg Vorbis: the identification header gives channels and rate, the last page's granule position
// the length in samples.
bool ParseOgg(const std::vector<uint8_t>& b, int& channels, int& rate, int64_t& samples, std::string& error) {
    size_t pos = 0;
    bool first = true;
    uint32_t serial = 0;
    // Stays -1 until a later page of the stream brings a position; the result then falls back to 0
    // samples.
    int64_t granule = -1;
    while (pos + 27 <= b.size()) {
        const uint8_t* p = b.data() + pos;
        if (std::memcmp(p, "OggS", 4) != 0) {
            if (first) {
                error = "not an Ogg file";
                return false;
            }
            break;  // trailing junk: keep what was read
        }
        int segments = p[26];
        // A page cut off in its segment table or its body ends the walk, and the pages before it
        // still count.
        if (pos + 27 + size_t(segments) > b.size()) break;
        size_t body = 0;
        // The body size is the sum of the segment table: entries 255, 255 and 10 make a body of
        // 520 bytes.
        for (int i = 0; i < segments; ++i) body += p[27 + i];
        const uint8_t* data = p + 27 + segments;
        if (pos + 27 + segments + body > b.size()) break;
        if (first) {
            serial = U32(p + 14);
            // The first page must carry the whole 30-byte identification header: type byte 1,
            // "vorbis", a 4-byte version, then channels at offset 11 and the rate at 12.
            if (body < 30 || data[0] != 1 || std::memcmp(data + 1, "vorbis", 6) != 0) {
                error = "Ogg stream is not Vorbis";
                return false;
            }
            channels = data[11];
            rate = int(U32(data + 12));
            first = false;
        } else if (U32(p + 14) == serial) {
            int64_t g = int64_t(U64(p + 6));
            // A position of -1 marks a page on which no packet ends, so negative values are
            // skipped.
            if (g >= 0) granule = std::max(granule, g);
        }
        pos += 27 + segments + body;
    }
    if (first) {
        error = "not an Ogg file";
        return false;
    }
    if (channels < 1 || rate < 1000) {
        error = "bad Vorbis header";
        return false;
    }
    samples = std::max<int64_t>(granule, 0);
    return true;
}

}  // namespace

// The first four bytes decide the format, not the file extension. Whatever does not start with
// "OggS" goes to ParseWav, which also words the error for unknown data. The bytes are moved in
// last because the parsers still read them.
std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    bool ok;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        clip->mFormat = Format::Ogg;
        ok = ParseOgg(bytes, clip->mChannels, clip->mFrequency, clip->mSamples, error);
    } else {
        clip->mFormat = Format::Wav;
        ok = ParseWav(bytes, clip->mChannels, clip->mFrequency, clip->mSamples, error);
    }
    if (!ok) return nullptr;
    clip->mBytes = std::move(bytes);
    return clip;
}

std::string AudioClip::name() const {
    auto slash = assetPath.find_last_of('/');
    return slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
}

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::LoadFile(Assets&, const std::filesystem::path& file,
                                                            Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.Error("audio clip " + file.string() + ": cannot read the file");
        return nullptr;
    }
    // One read of the whole file: a character at a time costs more than the decoding.
    in.seekg(0, std::ios::end);
    // tellg gives -1 when it fails, hence the signed type and the size < 0 test below. An empty
    // file passes the read and is then rejected by FromBytes as not RIFF/WAVE.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        log.Error("audio clip " + file.string() + ": cannot read the file");
        return nullptr;
    }
    std::string error;
    auto clip = AudioClip::FromBytes(std::move(bytes), error);
    if (!clip) log.Error("audio clip " + file.string() + ": " + error);
    return clip;
}

// Writes a 44-byte header followed by the samples. The RIFF size leaves out its own first 8 bytes,
// hence 36 + dataBytes: 100 mono samples give 200 data bytes, a RIFF size of 236 and 244 bytes in
// all.
std::vector<uint8_t> EncodeWav16(const std::vector<float>& interleaved, int channels, int frequency) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    uint32_t dataBytes = uint32_t(interleaved.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(uint16_t(channels));
    put32(uint32_t(frequency));
    put32(uint32_t(frequency * channels * 2));
    put16(uint16_t(channels * 2));
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(dataBytes);
    for (float s : interleaved) {
        // Clamping first keeps the scaled value within 16 bits. 1.0 becomes 32767, -1.0 becomes
        // -32767 and 0.5 rounds from 16383.5 to 16384.
        float c = std::clamp(s, -1.0f, 1.0f);
        put16(uint16_t(int16_t(std::lround(c * 32767.0f))));
    }
    return out;
}

}  // namespace engine

namespace engine {

// Within one asset root a .wav wins over an .ogg of the same name. The quiet flag silences a
// missing file, while read and format errors from LoadFile are still logged.
std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Load(Assets& assets, std::string_view path, bool quiet) {
    auto file = assets.Resolve(path, {".wav", ".ogg"}, quiet);
    if (!file) return nullptr;
    return LoadFile(assets, *file, assets.log());
}

}  // namespace engine
