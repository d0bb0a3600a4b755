// The sounds the build renders from assets/SoundRecipes: every name the game plays exists under
// "Sound/", is mixed to a sensible loudness without clipping, and the loops join without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace {

std::vector<float> Samples16(const engine::AudioClip& clip) {
    const auto& b = clip.bytes();
    size_t pos = 12;
    while (pos + 8 <= b.size() && std::memcmp(b.data() + pos, "data", 4) != 0)
        pos += 8 + (b[pos + 4] | b[pos + 5] << 8 | b[pos + 6] << 16 | size_t(b[pos + 7]) << 24);
    std::vector<float> out;
    for (size_t i = pos + 8; i + 1 < b.size(); i += 2) out.push_back(float(int16_t(b[i] | b[i + 1] << 8)) / 32768.0f);
    return out;
}

struct SoundCase {
    const char* name;
    bool loop;
    float minSeconds, maxSeconds;
};

const SoundCase kSounds[] = {
    {"TitleBGM", true, 10, 60},     {"GameBGM", true, 10, 60},      {"EnvironmentBGM", true, 8, 60},
    {"Strike", false, 0.5f, 3},     {"Spare", false, 0.5f, 3},      {"GameClear", false, 1, 5},
    {"GameOver", false, 1, 5},      {"Ball00", true, 0.5f, 5},      {"Pin00", false, 0.2f, 2},
    {"Pin01", false, 0.1f, 1.5f},   {"Coin", false, 0.1f, 1},       {"WaterLight", false, 0.2f, 2},
    {"WaterMiddle", false, 0.2f, 2}, {"WaterHeavy", false, 0.3f, 2.5f}, {"Decide", false, 0.1f, 1},
    {"ButtonDown", false, 0.02f, 0.3f}, {"ButtonUp", false, 0.02f, 0.3f}, {"ImpactSoft", false, 0.1f, 1},
    {"ImpactHard", false, 0.1f, 1}, {"ImpactMetal", false, 0.1f, 1.5f}, {"ImpactBouncy", false, 0.1f, 1.5f},
};

TEST(GeneratedSounds, EveryNamedSoundExistsAtASensibleLoudness) {
    engine::World world;
    for (const auto& s : kSounds) {
        SCOPED_TRACE(s.name);
        auto clip = world.assets().Load<engine::AudioClip>(std::string("Sound/") + s.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), s.name);
        EXPECT_GE(clip->length(), s.minSeconds);
        EXPECT_LE(clip->length(), s.maxSeconds);
        auto x = Samples16(*clip);
        ASSERT_EQ(int64_t(x.size()), clip->samples() * clip->channels());
        size_t first = 0, last = x.size();
        while (first < last && std::fabs(x[first]) < 1e-4f) ++first;
        while (last > first && std::fabs(x[last - 1]) < 1e-4f) --last;
        double sum = 0;
        float peak = 0;
        for (size_t i = first; i < last; ++i) {
            sum += double(x[i]) * x[i];
            peak = std::max(peak, std::fabs(x[i]));
        }
        ASSERT_GT(last, first);
        float rmsDb = 10.0f * std::log10(float(sum / double(last - first)));
        float peakDb = 20.0f * std::log10(peak);
        EXPECT_LE(peakDb, -0.9f);  // headroom: eight voices and two music channels mix together
        EXPECT_GE(rmsDb, -27.0f);
        EXPECT_LE(rmsDb, -12.0f);
        if (s.loop) {
            // The wrap from the last sample to the first is an ordinary step of the signal.
            double meanStep = 0;
            for (size_t i = 1; i < x.size(); ++i) meanStep += std::fabs(x[i] - x[i - 1]);
            meanStep /= double(x.size() - 1);
            EXPECT_LE(std::fabs(x.front() - x.back()), 6.0 * meanStep + 1e-4);
        } else {
            EXPECT_LT(std::fabs(x.back()), 0.01f);  // faded out: no click at the end
        }
    }
}

}  // namespace
