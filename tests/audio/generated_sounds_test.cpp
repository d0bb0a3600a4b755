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
    for (size_t i = pos + 8; i + 1 < b.size(); i += 2)
        out.push_back(float(int16_t(b[i] | b[i + 1] << 8)) / 32768.0f);
    return out;
}

struct Range {
    float minSeconds, maxSeconds;
};

// Length bounds per registry name; the files come from the sound registry the game plays by.
Range RangeOf(const std::string& name, bool loop) {
    if (name.find("BGM") != std::string::npos) return {8, 60};
    if (loop) return {0.5f, 5};
    return {0.02f, 5};
}

// Designer-set names (button clicks, ball release impacts) reach the same player.
const char* kDesignerSounds[] = {"ButtonDown", "ButtonUp",    "ImpactSoft",
                                 "ImpactHard", "ImpactMetal", "ImpactBouncy"};

TEST(GeneratedSounds, EveryRegisteredSoundExistsAtASensibleLoudness) {
    engine::World world;
    struct Entry {
        std::string name, file;
        bool loop;
    };
    std::vector<Entry> entries;
    auto registry = world.assets().LoadJson("Data/SoundRegistry");
    ASSERT_TRUE(registry);
    for (const auto& e : (*registry)["infos"])
        entries.push_back(
            {e["name"].get<std::string>(), e["resourceName"].get<std::string>(), e.value("isLoop", false)});
    EXPECT_GE(entries.size(), 15u);
    for (const char* f : kDesignerSounds) entries.push_back({f, f, false});
    for (const auto& s : entries) {
        SCOPED_TRACE(s.name + " -> Sound/" + s.file);
        auto clip = world.assets().Load<engine::AudioClip>("Sound/" + s.file);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), s.file);
        Range range = RangeOf(s.name, s.loop);
        EXPECT_GE(clip->length(), range.minSeconds);
        EXPECT_LE(clip->length(), range.maxSeconds);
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
