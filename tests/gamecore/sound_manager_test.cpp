// The sound manager: its registry, the music channels, the pool of eight effect voices, volumes,
// and the null voices that keep time.
#include "game/sound/sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/gui/button.h"
#include "game/core/game_manager.h"
#include "game/sound/button_sound_event.h"
#include "gamecore_support.h"

using namespace game;

namespace {

// Clips the tests play: silent WAV files in the scratch assets, never the game's own sounds.
void WriteClip(const gctest::Scratch& s, const std::string& name, float seconds) {
    // The sample count is seconds times rate in mono, so 2.0 s at 8000 Hz becomes 16000 zero
    // samples and 0.25 s becomes 2000. The clip's length, not its content, is what the timing
    // checks depend on.
    const int rate = 8000;
    auto bytes = engine::EncodeWav16(std::vector<float>(size_t(seconds * rate), 0.0f), 1, rate);
    s.WriteAsset("Sound/" + name + ".wav", std::string(bytes.begin(), bytes.end()));
}

// A world with the system scene loaded and playable clips for the names the tests use. Members are
// built in declaration order and destroyed in reverse, so scratch must stay above w: the world is
// made from it and has to go first.
struct SoundWorld {
    gctest::Scratch scratch;
    std::unique_ptr<engine::World> w = gctest::MakeWorld(scratch);
    SoundManager* sm = nullptr;
    SoundWorld() {
        // The clips are written before the scene loads. Two seconds is longer than any test with
        // this fixture runs (the longest is 30 frames, about 0.5 s), so no voice frees itself
        // halfway through a check that counts voices.
        for (const char* n :
             {"TitleBGM", "GameBGM", "EnvironmentBGM", "Coin", "Ball00", "Pin00", "Strike", "GameOver"})
            WriteClip(scratch, n, 2.0f);
        EXPECT_TRUE(gctest::LoadSystemScene(*w));
        sm = SoundManager::Instance(*w);
        w->Step(1.0f / 60);
        // Messages from loading and the first step are dropped here, so a later check on the log
        // sees just what the test itself caused.
        w->log().ClearCaptured();
    }
    // Hands out a voice by its index in the pool. The pointer is not checked, so the index must
    // name an existing voice.
    engine::AudioSource& SE(int i) { return *sm->SESource(i); }
    engine::AudioSource& BGM(BGMType t) { return *sm->BGMSource(t); }
};

TEST(SoundRegistry, KnowsEveryNameTheGamePlays) {
    SoundWorld s;
    for (const char* name :
         {"TitleBGM",    "GameBGM",      "EnvironmentBGM", "Strike",     "Spare",    "GameClear",
          "GameOver",    "Ball00",       "Pin00",          "Pin01",      "Coin",     "WaterLight",
          "WaterMiddle", "WaterHeavy",   "Decide",         "ButtonDown", "ButtonUp", "ImpactSoft",
          "ImpactHard",  "ImpactBouncy", "ImpactMetal"})
        EXPECT_TRUE(s.sm->IsRegistered(name)) << name;
    // What each ball kind plays at release (the ball templates' impactSEName).
    for (const char* name : {"ShotBeachBall", "ShotBowling", "ShotCan", "ShotCushion", "ShotDrum",
                             "ShotFootball", "ShotKettle", "ShotSoccer", "ShotSuperBall", "ShotTire"}) {
        // This has to be ASSERT: the at() calls below throw for a missing name, which would hide
        // which sound is absent.
        ASSERT_TRUE(s.sm->IsRegistered(name)) << name;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "ImpactHard" gives 0, while a name with "Impact" further in gives npos.
        EXPECT_EQ(s.sm->mAudioClipInfos.at(name).resourceName.rfind("Impact", 0), 0u) << name;
        EXPECT_FALSE(s.sm->mAudioClipInfos.at(name).isLoop) << name;
    }
    // Rolling and music loop until stopped; a strike plays once and gives its voice back by
    // itself.
    EXPECT_TRUE(s.sm->mAudioClipInfos.at("Ball00").isLoop);
    EXPECT_TRUE(s.sm->mAudioClipInfos.at("GameBGM").isLoop);
    EXPECT_FALSE(s.sm->mAudioClipInfos.at("Strike").isLoop);

    // Every entry names a sound the build renders from a recipe.
    for (const auto& [name, info] : s.sm->mAudioClipInfos)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(STRIKE_SOURCE_ASSETS) / "SoundRecipes" /
                                            (info.resourceName + ".json")))
            << name << " -> " << info.resourceName;

    // An unregistered name is refused with a return value and a log line, for effects and music
    // alike. StopSE also answers false, since no voice can be playing that name.
    EXPECT_FALSE(s.sm->PlaySE("Fanfare"));
    EXPECT_TRUE(s.w->log().Contains("not register se:Fanfare"));
    EXPECT_FALSE(s.sm->StopSE("Fanfare"));
    EXPECT_FALSE(s.sm->PlayBGM("Fanfare", BGMType::Primary));
    EXPECT_TRUE(s.w->log().Contains("not register bgm:Fanfare"));
}

TEST(SoundRegistry, BadAndDuplicateEntriesAreReportedAndTheFirstWins) {
    gctest::Scratch scratch;
    // Three entries, two of them bad: the second "Hit" must not replace hit_a, and the last one
    // has a resourceName but an empty name, which is reported too.
    scratch.WriteAsset("Data/TestSounds.json", R"({"infos": [{"name": "Hit", "resourceName": "hit_a"},
        {"name": "Hit", "resourceName": "hit_b"}, {"name": "", "resourceName": "nothing"}]})");
    auto w = gctest::MakeWorld(scratch);
    // The component's own "infos" are merged with the registry file, so "Own" must be found beside
    // "Hit". No WAV files are written, as registering a sound does not need its clip.
    ASSERT_TRUE(w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [{"name": "S", "components": [
        {"type": "SoundManager", "registryAsset": "Data/TestSounds",
         "infos": [{"name": "Own", "resourceName": "own"}]}]}]})"),
                                     "test"));
    // No frame has been stepped yet: the registry is already complete when the scene load returns.
    SoundManager* sm = SoundManager::Instance(*w);
    EXPECT_EQ(sm->mAudioClipInfos.at("Hit").resourceName, "hit_a");
    EXPECT_TRUE(sm->IsRegistered("Own"));
    EXPECT_TRUE(w->log().ContainsPart("Data/TestSounds.json: sound 'Hit' is registered twice"));
    EXPECT_TRUE(w->log().ContainsPart("Data/TestSounds.json: a sound entry needs a name and a resourceName"));
}

TEST(SoundMusic, ARepeatedRequestDoesNotRestartTheMusic) {
    SoundWorld s;
    // The volume is set before anything plays, so the source has to pick it up when the music
    // starts.
    s.sm->SetBGMVolume(0.5f);
    EXPECT_TRUE(s.sm->PlayBGM("TitleBGM", BGMType::Primary));
    engine::AudioSource& v = s.BGM(BGMType::Primary);
    ASSERT_TRUE(v.clip());
    EXPECT_EQ(v.clip()->assetPath, "Sound/TitleBGM");
    EXPECT_TRUE(v.loop());
    EXPECT_FLOAT_EQ(v.volume(), 0.5f);
    // 30 frames are about 0.5 s, well inside the 2 s clip. A restart would put time() back near 0
    // and fail the check for more than 0.4.
    s.w->RunFrames(30);
    EXPECT_FALSE(s.sm->PlayBGM("TitleBGM", BGMType::Primary));
    EXPECT_TRUE(s.w->log().Contains("TitleBGM is already playing."));
    EXPECT_GT(v.time(), 0.4f) << "not restarted";
    EXPECT_TRUE(s.sm->PlayBGM("TitleBGM", BGMType::Secondary)) << "the other channel is independent";
    // Another name on a busy channel replaces the clip at once and starts from the beginning. The
    // reference v stays good because the channel keeps its source and only the clip changes.
    EXPECT_TRUE(s.sm->PlayBGM("GameBGM", BGMType::Primary));
    EXPECT_EQ(v.clip()->assetPath, "Sound/GameBGM");
    EXPECT_LT(v.time(), 0.01f);
    // Stopping clears the clip as well as the playback, so a stopped channel no longer counts as
    // playing that name.
    s.sm->StopBGM(BGMType::Primary);
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.clip(), nullptr);
}

// Voices are filled from the lowest free index: Coin takes 0, the two Ball00 take 1 and 2, and
// five Pin00 take 3 to 7. That makes eight, so the next request has nowhere to go.
TEST(SoundEffects, ANinthEffectIsDroppedAndStopSEStopsTheLowestVoice) {
    SoundWorld s;
    EXPECT_TRUE(s.sm->PlaySE("Coin"));
    EXPECT_TRUE(s.sm->PlaySE("Ball00"));
    EXPECT_TRUE(s.sm->PlaySE("Ball00"));
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(s.sm->PlaySE("Pin00"));
    s.w->log().ClearCaptured();
    EXPECT_FALSE(s.sm->PlaySE("Strike"));
    EXPECT_TRUE(s.w->log().Captured().empty()) << "a full pool is quiet";

    // Two voices carry Ball00. One call stops only the lower one, voice 1, and clears its clip;
    // voice 2 rolls on.
    EXPECT_TRUE(s.sm->StopSE("Ball00"));
    EXPECT_FALSE(s.SE(1).isPlaying());
    EXPECT_EQ(s.SE(1).clip(), nullptr);
    EXPECT_TRUE(s.SE(2).isPlaying());
    EXPECT_EQ(s.SE(2).clip()->name(), "Ball00");
    EXPECT_TRUE(s.sm->PlaySE("Strike")) << "the freed voice takes the next effect";
    EXPECT_EQ(s.SE(1).clip()->name(), "Strike");
    // The second call finds voice 2. After that no voice holds Ball00, because Strike now has
    // voice 1, so the third call returns false.
    EXPECT_TRUE(s.sm->StopSE("Ball00"));
    EXPECT_FALSE(s.sm->StopSE("Ball00"));
}

TEST(SoundVolumes, MusicFollowsAtOnceEffectsOnlyFromTheNextOne) {
    SoundWorld s;
    s.sm->SetBGMVolume(1.0f);
    s.sm->SetSEVolume(0.8f);
    s.sm->PlayBGM("GameBGM", BGMType::Primary);
    // The last argument is a factor for this one request: the channel plays at factor times music
    // volume, here 0.5 x 1.0.
    s.sm->PlayBGM("EnvironmentBGM", BGMType::Secondary, 0.5f);
    s.sm->PlaySE("Ball00");
    s.sm->PlaySE("GameOver", 0.3f);
    EXPECT_FLOAT_EQ(s.SE(1).volume(), 0.24f) << "GameOver at 0.3 x the effect volume";

    // The new volume reaches both channels and each keeps its own factor: 0.4 x 1.0 = 0.4 and 0.4
    // x 0.5 = 0.2.
    s.sm->SetBGMVolume(0.4f);
    EXPECT_FLOAT_EQ(s.BGM(BGMType::Primary).volume(), 0.4f);
    EXPECT_FLOAT_EQ(s.BGM(BGMType::Secondary).volume(), 0.2f);
    s.sm->SetSEVolume(0.1f);
    EXPECT_FLOAT_EQ(s.SE(0).volume(), 0.8f) << "a looping effect keeps its volume";
    // Voices 0 and 1 are still busy, so Coin lands on voice 2 and is the first to use the new
    // effect volume.
    s.sm->PlaySE("Coin");
    EXPECT_FLOAT_EQ(s.SE(2).volume(), 0.1f);
}

TEST(SoundLifetime, ALaterCopyDestroysItselfAndTheFirstKeepsPlaying) {
    SoundWorld s;
    s.sm->PlayBGM("TitleBGM", BGMType::Primary);
    // This scene holds the system template again, so loading it creates a second SoundManager
    // beside the one that survived the scene change.
    s.scratch.WriteAsset("Scenes/Again.json", R"({"objects": [{"template": "Prefab/System"}]})");
    s.w->Step(1.0f / 60);
    GameManager::Instance(*s.w)->LoadNextScene("Again");
    // The frames let the scene change happen and the extra manager go before the objects are
    // counted.
    s.w->RunFrames(2);
    EXPECT_EQ(s.w->FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(SoundManager::Instance(*s.w), s.sm);
    EXPECT_TRUE(s.BGM(BGMType::Primary).isPlaying());
    EXPECT_FALSE(s.sm->PlayBGM("TitleBGM", BGMType::Primary)) << "the title music runs on";
}

// The null audio device of headless runs keeps time: an effect plays for its clip's length in real
// time, paused game or not, and then frees its voice.
TEST(SoundEffects, EndOnTheirOwnInRealTime) {
    gctest::Scratch scratch;
    WriteClip(scratch, "short_clip", 0.25f);
    // This file exists but is no readable WAV, while "absent" below has no file at all. Both are
    // registered, so they fail when played and not as unknown names.
    scratch.WriteAsset("Sound/broken.wav", "RIFF----WAVEjunk");
    auto w = gctest::MakeWorld(scratch);
    ASSERT_TRUE(w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [{"name": "S", "components": [
        {"type": "SoundManager", "infos": [{"name": "Short", "resourceName": "short_clip"},
                                           {"name": "Loop", "resourceName": "short_clip", "isLoop": true},
                                           {"name": "Broken", "resourceName": "broken"},
                                           {"name": "Absent", "resourceName": "absent"}]}]}]})"),
                                     "test"));
    SoundManager* sm = SoundManager::Instance(*w);
    w->Step(1.0f / 60);
    // With the game paused, a voice that counted game time would never end.
    w->time().timeScale = 0;
    ASSERT_TRUE(sm->PlaySE("Short"));
    ASSERT_TRUE(sm->PlaySE("Loop"));
    // 14 frames are 0.233 s, just short of the 0.25 s clip. Two more make 0.267 s, just past it,
    // so the end is pinned between the two checks.
    w->RunFrames(14);  // 0.233 s
    EXPECT_TRUE(sm->SESource(0)->isPlaying());
    w->RunFrames(2);
    EXPECT_FALSE(sm->SESource(0)->isPlaying());
    // By now 46 frames, about 0.77 s, have passed: the looping voice has gone through its clip
    // three times and must still hold its place.
    w->RunFrames(30);
    EXPECT_TRUE(sm->SESource(1)->isPlaying());
    EXPECT_TRUE(sm->PlaySE("Short"));
    EXPECT_TRUE(sm->SESource(0)->isPlaying()) << "the freed voice is the first free one again";

    w->log().ClearCaptured();
    // A clip that cannot be loaded makes PlaySE return false, and the log names the clip.
    EXPECT_FALSE(sm->PlaySE("Broken"));
    EXPECT_TRUE(w->log().ContainsPart("broken"));
    EXPECT_FALSE(sm->PlaySE("Absent"));
    EXPECT_TRUE(w->log().ContainsPart("Sound/absent"));
}

}  // namespace

namespace {

TEST(ButtonSounds, PlayOnDownAndUpAndRemoveThemselvesWithoutAButton) {
    SoundWorld s;
    // Loaded on top of the system scene, which keeps the SoundManager that the buttons play
    // through.
    ASSERT_TRUE(s.w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [
        {"name": "Ok", "components": [{"type": "Button", "hitBoxSize": [10, 10]},
            {"type": "ButtonSoundEvent", "buttonDownSoundName": "Coin", "buttonUpSoundName": "Strike"}]},
        {"name": "Quiet", "components": [{"type": "Button", "hitBoxSize": [10, 10]},
            {"type": "ButtonSoundEvent", "buttonDownSoundName": ""}]},
        {"name": "Label", "components": [{"type": "ButtonSoundEvent", "buttonDownSoundName": "Coin"}]}]})"),
                                       "buttons", /*additive*/ true));
    s.w->Step(1.0f / 60);
    EXPECT_EQ(s.w->Find("Label")->GetComponent<ButtonSoundEvent>(), nullptr) << "no button: removed";

    auto* ok = s.w->Find("Ok")->GetComponent<engine::Button>();
    ok->Press(1, {5, 5}, {0, 0});
    // The clip is read on the next line and is null on an idle voice, so this check must stop the
    // test.
    ASSERT_TRUE(s.SE(0).isPlaying());
    EXPECT_EQ(s.SE(0).clip()->name(), "Coin");
    ok->Release({5, 5}, {0, 0}, true, false);
    // Coin lasts two seconds and still holds voice 0, so the release sound goes to voice 1.
    EXPECT_EQ(s.SE(1).clip()->name(), "Strike");

    auto* quiet = s.w->Find("Quiet")->GetComponent<engine::Button>();
    s.w->log().ClearCaptured();
    // Voices 0 and 1 are taken, so a sound played by mistake would show up on voice 2. The up name
    // is left out of the JSON, so its default has to be silent as well.
    quiet->Press(2, {5, 5}, {0, 0});
    quiet->Release({5, 5}, {0, 0}, true, false);
    EXPECT_FALSE(s.SE(2).isPlaying());
    EXPECT_TRUE(s.w->log().Captured().empty()) << "an empty name plays nothing and logs nothing";
}

}  // namespace
