// The sound manager: its registry, the music channels, the pool of eight effect voices, volumes,
// and the null voices that keep time.
#include "game/core/game_manager.h"
#include "game/sound/sound_manager.h"
#include "gamecore_support.h"

using namespace game;

namespace {

// Voices that record what was asked of them; clips of a fixed length, never read from disk.
class RecordingVoice final : public SoundVoice {
public:
    std::shared_ptr<const SoundClip> c;
    float vol = 1;
    bool looping = false, playing = false;
    int plays = 0;
    void SetClip(std::shared_ptr<const SoundClip> clip) override { c = std::move(clip); }
    const SoundClip* clip() const override { return c.get(); }
    void SetVolume(float v) override { vol = v; }
    float volume() const override { return vol; }
    void SetLoop(bool l) override { looping = l; }
    bool loop() const override { return looping; }
    void Play() override {
        playing = true;
        ++plays;
    }
    void Pause() override { playing = false; }
    void Stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
};

class RecordingBackend final : public SoundBackend {
public:
    std::shared_ptr<const SoundClip> LoadClip(engine::World&, const std::string& path,
                                              const std::string& name) override {
        paths.push_back(path);
        return std::make_shared<SoundClip>(SoundClip{name, 2.0f});
    }
    std::unique_ptr<SoundVoice> CreateVoice(engine::World&) override { return std::make_unique<RecordingVoice>(); }
    std::vector<std::string> paths;
};

struct SoundWorld {
    gctest::Scratch scratch;
    std::unique_ptr<engine::World> w = gctest::MakeWorld(scratch);
    RecordingBackend* backend = nullptr;
    SoundManager* sm = nullptr;
    SoundWorld() {
        backend = static_cast<RecordingBackend*>(
            &w->Add<SoundBackend>(std::unique_ptr<SoundBackend>(new RecordingBackend())));
        EXPECT_TRUE(gctest::LoadSystemScene(*w));
        sm = SoundManager::Instance(*w);
        w->log().ClearCaptured();
    }
    RecordingVoice& SE(int i) { return *static_cast<RecordingVoice*>(sm->SESource(i)); }
    RecordingVoice& BGM(BGMType t) { return *static_cast<RecordingVoice*>(sm->BGMSource(t)); }
};

TEST(SoundRegistry, KnowsEveryNameTheGamePlays) {
    SoundWorld s;
    for (const char* name : {"TitleBGM", "GameBGM", "EnvironmentBGM", "Strike", "Spare", "GameClear", "GameOver",
                             "Ball00", "Pin00", "Pin01", "Coin", "WaterLight", "WaterMiddle", "WaterHeavy", "Decide"})
        EXPECT_TRUE(s.sm->IsRegistered(name)) << name;
    EXPECT_TRUE(s.sm->mAudioClipInfos.at("Ball00").isLoop);
    EXPECT_TRUE(s.sm->mAudioClipInfos.at("GameBGM").isLoop);
    EXPECT_FALSE(s.sm->mAudioClipInfos.at("Strike").isLoop);

    EXPECT_FALSE(s.sm->PlaySE("Fanfare"));
    EXPECT_TRUE(s.w->log().Contains("not register se:Fanfare"));
    EXPECT_FALSE(s.sm->StopSE("Fanfare"));
    EXPECT_FALSE(s.sm->PlayBGM("Fanfare", BGMType::Primary));
    EXPECT_TRUE(s.w->log().Contains("not register bgm:Fanfare"));
    EXPECT_TRUE(s.backend->paths.empty());
}

TEST(SoundRegistry, BadAndDuplicateEntriesAreReportedAndTheFirstWins) {
    gctest::Scratch scratch;
    scratch.WriteAsset("Data/TestSounds.json", R"({"infos": [{"name": "Hit", "resourceName": "hit_a"},
        {"name": "Hit", "resourceName": "hit_b"}, {"name": "", "resourceName": "nothing"}]})");
    auto w = gctest::MakeWorld(scratch);
    w->Add<SoundBackend>(std::unique_ptr<SoundBackend>(new RecordingBackend()));
    ASSERT_TRUE(w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [{"name": "S", "components": [
        {"type": "SoundManager", "registryAsset": "Data/TestSounds",
         "infos": [{"name": "Own", "resourceName": "own"}]}]}]})"), "test"));
    SoundManager* sm = SoundManager::Instance(*w);
    EXPECT_EQ(sm->mAudioClipInfos.at("Hit").resourceName, "hit_a");
    EXPECT_TRUE(sm->IsRegistered("Own"));
    EXPECT_TRUE(w->log().ContainsPart("Data/TestSounds.json: sound 'Hit' is registered twice"));
    EXPECT_TRUE(w->log().ContainsPart("Data/TestSounds.json: a sound entry needs a name and a resourceName"));
}

TEST(SoundMusic, ARepeatedRequestDoesNotRestartTheMusic) {
    SoundWorld s;
    s.sm->SetBGMVolume(0.5f);
    EXPECT_TRUE(s.sm->PlayBGM("TitleBGM", BGMType::Primary));
    RecordingVoice& v = s.BGM(BGMType::Primary);
    EXPECT_EQ(v.clip()->name, "bgm_title");
    EXPECT_EQ(s.backend->paths.back(), "Sound/bgm_title");
    EXPECT_TRUE(v.looping);
    EXPECT_FLOAT_EQ(v.vol, 0.5f);
    EXPECT_FALSE(s.sm->PlayBGM("TitleBGM", BGMType::Primary));
    EXPECT_TRUE(s.w->log().Contains("TitleBGM is already playing."));
    EXPECT_EQ(v.plays, 1);
    EXPECT_TRUE(s.sm->PlayBGM("TitleBGM", BGMType::Secondary)) << "the other channel is independent";
    EXPECT_TRUE(s.sm->PlayBGM("GameBGM", BGMType::Primary));
    EXPECT_EQ(v.clip()->name, "bgm_game");
    s.sm->StopBGM(BGMType::Primary);
    EXPECT_FALSE(v.isPlaying());
    EXPECT_EQ(v.clip(), nullptr);
}

TEST(SoundEffects, ANinthEffectIsDroppedAndStopSEStopsTheLowestVoice) {
    SoundWorld s;
    EXPECT_TRUE(s.sm->PlaySE("Coin"));
    EXPECT_TRUE(s.sm->PlaySE("Ball00"));
    EXPECT_TRUE(s.sm->PlaySE("Ball00"));
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(s.sm->PlaySE("Pin00"));
    s.w->log().ClearCaptured();
    EXPECT_FALSE(s.sm->PlaySE("Strike"));
    EXPECT_TRUE(s.w->log().Captured().empty()) << "a full pool is quiet";

    EXPECT_TRUE(s.sm->StopSE("Ball00"));
    EXPECT_FALSE(s.SE(1).isPlaying());
    EXPECT_EQ(s.SE(1).clip(), nullptr);
    EXPECT_TRUE(s.SE(2).isPlaying());
    EXPECT_EQ(s.SE(2).clip()->name, "se_ball_roll");
    EXPECT_TRUE(s.sm->PlaySE("Strike")) << "the freed voice takes the next effect";
    EXPECT_EQ(s.SE(1).clip()->name, "se_strike");
    EXPECT_TRUE(s.sm->StopSE("Ball00"));
    EXPECT_FALSE(s.sm->StopSE("Ball00"));
}

TEST(SoundVolumes, MusicFollowsAtOnceEffectsOnlyFromTheNextOne) {
    SoundWorld s;
    s.sm->SetBGMVolume(1.0f);
    s.sm->SetSEVolume(0.8f);
    s.sm->PlayBGM("GameBGM", BGMType::Primary);
    s.sm->PlayBGM("EnvironmentBGM", BGMType::Secondary, 0.5f);
    s.sm->PlaySE("Ball00");
    s.sm->PlaySE("GameOver", 0.3f);
    EXPECT_FLOAT_EQ(s.SE(1).vol, 0.24f) << "GameOver at 0.3 x the effect volume";

    s.sm->SetBGMVolume(0.4f);
    EXPECT_FLOAT_EQ(s.BGM(BGMType::Primary).vol, 0.4f);
    EXPECT_FLOAT_EQ(s.BGM(BGMType::Secondary).vol, 0.2f);
    s.sm->SetSEVolume(0.1f);
    EXPECT_FLOAT_EQ(s.SE(0).vol, 0.8f) << "a looping effect keeps its volume";
    s.sm->PlaySE("Coin");
    EXPECT_FLOAT_EQ(s.SE(2).vol, 0.1f);
}

TEST(SoundLifetime, ALaterCopyDestroysItselfAndTheFirstKeepsPlaying) {
    SoundWorld s;
    s.sm->PlayBGM("TitleBGM", BGMType::Primary);
    s.scratch.WriteAsset("Scenes/Again.json", R"({"objects": [{"template": "Prefab/System"}]})");
    s.w->Step(1.0f / 60);
    GameManager::Instance(*s.w)->LoadNextScene("Again");
    s.w->RunFrames(2);
    EXPECT_EQ(s.w->FindObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(SoundManager::Instance(*s.w), s.sm);
    EXPECT_TRUE(s.BGM(BGMType::Primary).isPlaying());
    EXPECT_FALSE(s.sm->PlayBGM("TitleBGM", BGMType::Primary)) << "the title music runs on";
}

// The built-in null voices: a WAV's header gives the length, and the voice plays for that long in
// real time, paused game or not.
std::string Wav(float seconds) {
    const uint32_t rate = 8000, bytes = uint32_t(seconds * rate);
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(char(v >> (8 * i)));
    };
    std::string w = "RIFF";
    le(w, 36 + bytes, 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);
    le(w, 1, 2);
    le(w, rate, 4);
    le(w, rate, 4);
    le(w, 1, 2);
    le(w, 8, 2);
    w += "data";
    le(w, bytes, 4);
    w.append(bytes, char(128));
    return w;
}

TEST(SoundNullVoices, KeepTimeInRealTime) {
    gctest::Scratch scratch;
    scratch.WriteAsset("Sound/short_clip.wav", Wav(0.25f));
    scratch.WriteAsset("Sound/broken.wav", "RIFF----WAVEjunk");
    auto w = gctest::MakeWorld(scratch);
    ASSERT_TRUE(w->LoadSceneFromJson(engine::Json::parse(R"({"objects": [{"name": "S", "components": [
        {"type": "SoundManager", "infos": [{"name": "Short", "resourceName": "short_clip"},
                                           {"name": "Loop", "resourceName": "short_clip", "isLoop": true},
                                           {"name": "Broken", "resourceName": "broken"},
                                           {"name": "Absent", "resourceName": "absent"}]}]}]})"), "test"));
    SoundManager* sm = SoundManager::Instance(*w);
    w->Step(1.0f / 60);
    w->time().timeScale = 0;  // paused: sound goes on
    ASSERT_TRUE(sm->PlaySE("Short"));
    ASSERT_TRUE(sm->PlaySE("Loop"));
    EXPECT_NEAR(sm->SESource(0)->clip()->length, 0.25f, 1e-6);
    w->RunFrames(14);  // 0.233 s
    EXPECT_TRUE(sm->SESource(0)->isPlaying());
    w->RunFrames(2);
    EXPECT_FALSE(sm->SESource(0)->isPlaying());
    w->RunFrames(30);
    EXPECT_TRUE(sm->SESource(1)->isPlaying());

    w->log().ClearCaptured();
    EXPECT_FALSE(sm->PlaySE("Broken"));
    EXPECT_TRUE(w->log().ContainsPart("Sound/broken.wav"));
    EXPECT_FALSE(sm->PlaySE("Absent"));
    EXPECT_TRUE(w->log().ContainsPart("Sound/absent"));
}

}  // namespace
