// Values that go round and must come back the same: volumes through the slider, music through
// stop and play, ball lives through the ball data's maximum.
#include "game/core/game_manager.h"
#include "game/sound/sound_manager.h"
#include "game/sound/volume_controller.h"
#include "engine/audio/audio_clip.h"
#include "gamecore_support.h"

using namespace game;

namespace {

TEST(StableVolumes, EveryStoredVolumeSurvivesTheSliderOpeningAgainAndAgain) {
    gctest::Scratch s;
    auto w = gctest::MakeWorld(s);
    ASSERT_TRUE(gctest::LoadSystemScene(*w));
    GameManager& gm = *GameManager::Instance(*w);
    // Volumes are stored as whole percent but handed out as a fraction from 0 to 1. A value such
    // as 0.29 has no exact float, so plain truncation on the way back could land one percent too
    // low.
    for (int stored = 0; stored <= 100; ++stored) {
        gm.Data().systemData.bgmVolume = stored;
        gm.Data().systemData.seVolume = stored;
        // Repeating the round trip shows a drift: losing one percent at each opening would turn 53
        // into 50.
        for (int opening = 0; opening < 3; ++opening) {  // the slider shows the volume and sets it back
            gm.SetBGMVolume(gm.BGMVolume());
            gm.SetSEVolume(gm.SEVolume());
        }
        EXPECT_EQ(gm.Data().systemData.bgmVolume, stored);
        EXPECT_EQ(gm.Data().systemData.seVolume, stored);
    }
    // Truncation still holds for fractions that were never a stored value.
    const std::pair<float, int> cut[] = {{0.257f, 25}, {0.555f, 55}, {0.999f, 99}, {-0.5f, 0}, {7.0f, 100}};
    // Fractions are cut, not rounded (0.999 gives 99 and 0.555 gives 55), and values outside the
    // range are clamped, so -0.5 gives 0 and 7.0 gives 100.
    for (auto [fraction, stored] : cut) {
        gm.SetBGMVolume(fraction);
        EXPECT_EQ(gm.Data().systemData.bgmVolume, stored) << fraction;
    }
}

TEST(StableVolumes, ASliderThatOpensKeepsTheStoredValue) {
    gctest::Scratch s;
    auto w = gctest::MakeWorld(s);
    ASSERT_TRUE(gctest::LoadSystemScene(*w));
    GameManager& gm = *GameManager::Instance(*w);
    gm.Data().systemData.bgmVolume = 53;
    for (int opening = 0; opening < 4; ++opening) {
        // Each load replaces the previous slider with a new one. gm is used across the loads,
        // which works because the game manager outlives a scene change.
        ASSERT_TRUE(w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [
            {"name": "Music", "components": [{"type": "VolumeController", "volumeType": "BGM"}]}]})"),
                                         "slider"));
        // The step lets the new slider start and show the saved volume, the moment at which the
        // stored value could change.
        w->Step(1.0f / 60);
    }
    EXPECT_EQ(gm.Data().systemData.bgmVolume, 53);
}

TEST(StableMusic, StoppedMusicPlaysAgainWhenAskedForByTheSameName) {
    gctest::Scratch s;
    // 8000 samples at 8000 Hz make one second of silence.
    auto bytes = engine::EncodeWav16(std::vector<float>(8000, 0.0f), 1, 8000);
    s.WriteAsset("Sound/TitleBGM.wav", std::string(bytes.begin(), bytes.end()));
    auto w = gctest::MakeWorld(s);
    ASSERT_TRUE(gctest::LoadSystemScene(*w));
    SoundManager& sm = *SoundManager::Instance(*w);
    ASSERT_TRUE(sm.PlayBGM("TitleBGM", BGMType::Primary));
    sm.StopBGM(BGMType::Primary);
    // A repeated name is refused only while its music plays. After a stop, the same request has to
    // start it again.
    EXPECT_TRUE(sm.PlayBGM("TitleBGM", BGMType::Primary));
    EXPECT_TRUE(sm.BGMSource(BGMType::Primary)->isPlaying());
    EXPECT_FALSE(w->log().Contains("TitleBGM is already playing."));
}

TEST(StableLives, LoadedLivesStayWithinTheBallDataMaximum) {
    gctest::Scratch s;
    // The maximum for the power ball comes from this file, so a saved life above 4 must be cut on
    // loading.
    s.WriteAsset("Data/Ball/PowerBall.json", R"({"_MaxLife": 4, "_RepairCost": 20})");
    {
        // The inner scope closes the stream, so the save is complete on disk before the system
        // scene loads and reads it.
        std::ofstream out(s.DataFile("ball.dat"), std::ios::binary);
        const char bytes[28] = {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 9, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0};
        out.write(bytes, 28);
    }
    auto w = gctest::MakeWorld(s);
    ASSERT_TRUE(gctest::LoadSystemScene(*w));
    GameManager& gm = *GameManager::Instance(*w);
    EXPECT_EQ(gm.NormalBallInfo().life, 10);
    EXPECT_EQ(gm.PowerBallInfo().life, 4);
    EXPECT_EQ(gm.AimBallInfo().life, 10);  // the game's own aim ball keeps 10
    // Each correction is logged as old -> new. A life already within its maximum, like the normal
    // ball's 10, stays as it was saved.
    EXPECT_TRUE(w->log().ContainsPart("powerBallInfo.life 9 -> 4, aimBallInfo.life 12 -> 10"));
}

}  // namespace
