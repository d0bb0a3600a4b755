// Audio sources on the null device (headless timing) and on a recording device (what reaches
// the backend), plus clip headers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

// Builds a quiet mono sine and sends it through the WAV encoder and the clip reader, so the length
// comes from real header data. The sample count is cut to a whole number: 0.5 s at 22050 Hz gives
// 11025 samples. A failed read is reported here and returns null.
std::shared_ptr<AudioClip> Tone(float seconds, int rate = 22050) {
    std::vector<float> s(size_t(seconds * float(rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(float(i) * 0.1f);
    std::string err;
    auto clip = AudioClip::FromBytes(engine::EncodeWav16(s, 1, rate), err);
    EXPECT_TRUE(clip) << err;
    return clip;
}

TEST(AudioSource, NullDeviceStopsPlayingWhenTheClipWouldHaveEnded) {
    engine::World world;
    auto& go = world.CreateGameObject("Speaker");
    auto* src = go.AddComponent<AudioSource>();
    src->SetClip(Tone(0.5f));
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    world.RunFrames(4, 0.1f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.4f, 1e-4f);
    src->Pause();  // paused: not playing, time held
    EXPECT_FALSE(src->isPlaying());
    // This full second is far longer than the 0.1 s left in the clip, so a clock that kept running
    // during the pause would show.
    world.RunFrames(10, 0.1f);
    EXPECT_NEAR(src->time(), 0.4f, 1e-4f);
    src->UnPause();
    // From 0.4 s, this frame reaches 0.45 s and the next 0.51 s, one on each side of the clip's
    // 0.5 s end.
    world.RunFrames(1, 0.05f);
    EXPECT_TRUE(src->isPlaying());
    world.RunFrames(1, 0.06f);
    EXPECT_FALSE(src->isPlaying());

    // Game time does not matter: sound runs on real time, also when the game is paused.
    world.time().timeScale = 0;
    src->SetLoop(true);
    // Play after the clip has ended starts it from the beginning again.
    src->Play();
    world.RunFrames(30, 0.1f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.0f, 1e-3f);  // three seconds = six whole passes
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, EightVoicesPlayAtOnceAndFreeUpInTurn) {
    engine::World world;
    auto& manager = world.CreateGameObject("SoundManager");
    std::vector<AudioSource*> voices;
    for (int i = 0; i < 8; ++i) voices.push_back(manager.AddComponent<AudioSource>());
    // Gives the lowest index that is not playing, or -1 when all voices are busy.
    auto firstFree = [&] {
        for (size_t i = 0; i < voices.size(); ++i)
            if (!voices[i]->isPlaying()) return int(i);
        return -1;
    };
    for (int i = 0; i < 8; ++i) {
        int v = firstFree();
        ASSERT_EQ(v, i);
        // Lengths rise from 0.2 s to 0.9 s and no frame runs inside the loop, so the voices start
        // together and end in index order.
        voices[size_t(v)]->SetClip(Tone(0.2f + 0.1f * float(i)));
        voices[size_t(v)]->Play();
    }
    EXPECT_EQ(firstFree(), -1);  // a ninth effect finds no voice
    EXPECT_EQ(engine::AudioService::Of(world).device().PlayingCount(), 8);
    // 0.25 s lies between the first clip's end at 0.2 s and the second's at 0.3 s, so exactly one
    // voice is free.
    world.RunFrames(5, 0.05f);  // 0.25 s: the 0.2 s clip has ended
    EXPECT_EQ(firstFree(), 0);
    EXPECT_EQ(engine::AudioService::Of(world).device().PlayingCount(), 7);
}

// A device that records what reaches the backend.
class RecordingDevice final : public engine::AudioDevice {
  public:
    // Hands the base class unscaled world time as its clock. The lambda holds the world by
    // reference, so the device must not read the clock after the world is gone.
    explicit RecordingDevice(engine::World& w) : AudioDevice([&w] { return w.time().unscaledTime; }) {}
    // Pairs of voice and volume in call order, holding both the volume each voice starts with and
    // later changes.
    std::vector<std::pair<int, float>> volumes;
    int plays = 0;
    std::vector<int> pauses, resumes;

  protected:
    bool OnPlay(int voice, const AudioClip&, bool, float volume) override {
        ++plays;
        volumes.emplace_back(voice, volume);
        return true;
    }
    void OnVolume(int voice, float volume) override { volumes.emplace_back(voice, volume); }
    void OnPause(int voice) override { pauses.push_back(voice); }
    void OnResume(int voice) override { resumes.push_back(voice); }
};

TEST(AudioSource, TheAppGoingToTheBackgroundHoldsOnlyWhatPlays) {
    engine::World world;
    auto device = std::make_unique<RecordingDevice>(world);
    // SetDevice takes over the unique_ptr, so a plain pointer is kept to read the recordings. The
    // device is swapped before any source plays, so that every voice goes through it.
    auto* rec = device.get();
    engine::AudioService::Of(world).SetDevice(std::move(device));
    auto& go = world.CreateGameObject("Music");
    auto* music = go.AddComponent<AudioSource>();
    auto* paused = go.AddComponent<AudioSource>();
    for (auto* s : {music, paused}) {
        s->SetClip(Tone(2.0f));
        s->Play();
    }
    paused->Pause();
    // Half a second of a 2 s tone: neither source can end by itself and confuse the checks on
    // isPlaying.
    world.RunFrames(5, 0.1f);
    world.SetApplicationPaused(true);
    EXPECT_FALSE(music->isPlaying());
    world.SetApplicationPaused(false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(paused->isPlaying());  // the game's own pause stays
    EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
    // A single resume shows that the source paused by the game was not woken along with the music.
    ASSERT_EQ(rec->resumes.size(), 1u);
    EXPECT_EQ(rec->pauses.size(), 2u);  // the game's pause, then the app's hold of the music
    EXPECT_EQ(rec->resumes[0], rec->pauses[1]);
}

TEST(AudioSource, VolumeReachesAPlayingVoiceAtOnce) {
    engine::World world;
    auto device = std::make_unique<RecordingDevice>(world);
    auto* rec = device.get();
    engine::AudioService::Of(world).SetDevice(std::move(device));
    auto& go = world.CreateGameObject("Music");
    auto* a = go.AddComponent<AudioSource>();
    auto* b = go.AddComponent<AudioSource>();
    a->SetClip(Tone(1.0f));
    b->SetClip(Tone(1.0f));
    a->SetLoop(true);
    a->SetVolume(0.8f);
    b->SetVolume(0.3f);  // not playing yet: nothing reaches the backend
    EXPECT_TRUE(rec->volumes.empty());
    a->Play();
    b->Play();
    a->SetVolume(0.25f);
    // The entries are a's start at 0.8, b's start at 0.3 and a's change to 0.25.
    ASSERT_EQ(rec->volumes.size(), 3u);
    EXPECT_FLOAT_EQ(rec->volumes[0].second, 0.8f);
    EXPECT_FLOAT_EQ(rec->volumes[1].second, 0.3f);
    EXPECT_EQ(rec->volumes[2].first, rec->volumes[0].first);  // a's voice, not b's
    EXPECT_FLOAT_EQ(rec->volumes[2].second, 0.25f);
    // Without different voice numbers, the check that the change went to a's voice would prove
    // nothing.
    EXPECT_NE(rec->volumes[0].first, rec->volumes[1].first);
    EXPECT_FLOAT_EQ(a->volume(), 0.25f);
    a->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(a->volume(), 1.0f);  // clamped
}

TEST(AudioSource, DisablingStopsAndPlayOnAwakeStartsOnEnable) {
    engine::World world;
    auto& go = world.CreateGameObject("Ambience");
    // The object is inactive before the source is added, so the clip is in place when the source
    // is first enabled.
    go.SetActive(false);
    auto* src = go.AddComponent<AudioSource>();
    src->SetClip(Tone(1.0f));
    EXPECT_FALSE(src->isPlaying());
    // There is no call to Play: enabling the object starts the sound, as play on awake is on
    // unless changed.
    go.SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    go.SetActive(false);
    EXPECT_FALSE(src->isPlaying());
}

// Builds one Ogg page with its numbers in little-endian order. The body is written as a single
// segment, so it must stay under 255 bytes: a size of 255 would mean that the packet continues.
std::vector<uint8_t> OggPage(uint8_t type, int64_t granule, uint32_t serial, uint32_t seq,
                             const std::vector<uint8_t>& body) {
    std::vector<uint8_t> p = {'O', 'g', 'g', 'S', 0, type};
    for (int i = 0; i < 8; ++i) p.push_back(uint8_t(uint64_t(granule) >> (8 * i)));
    for (int i = 0; i < 4; ++i) p.push_back(uint8_t(serial >> (8 * i)));
    for (int i = 0; i < 4; ++i) p.push_back(uint8_t(seq >> (8 * i)));
    for (int i = 0; i < 4; ++i) p.push_back(0);  // checksum: not checked by the header reader
    p.push_back(1);
    p.push_back(uint8_t(body.size()));
    p.insert(p.end(), body.begin(), body.end());
    return p;
}

TEST(AudioClip, HeadersGiveTheLengthAndBadFilesNameThemselves) {
    auto wav = Tone(1.5f, 11025);
    EXPECT_EQ(wav->frequency(), 11025);
    EXPECT_EQ(wav->channels(), 1);
    // 1.5 s at 11025 Hz is 16537.5 samples, cut to 16537, so the length is slightly under 1.5 and
    // needs the tolerance.
    EXPECT_NEAR(wav->length(), 1.5f, 1e-3f);

    // Ogg Vorbis: rate from the identification header, samples from the last page's granule.
    std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
    // Appends the rate with its low byte first: 44100 becomes 0x44, 0xAC, 0, 0.
    for (uint32_t r = 44100, i = 0; i < 4; ++i) id.push_back(uint8_t(r >> (8 * i)));
    // Fills the identification header up to its full 30 bytes; the remaining fields are left at
    // zero.
    id.resize(30, 0);
    std::vector<uint8_t> ogg = OggPage(2, 0, 7, 0, id);
    auto more = OggPage(0, 44100, 7, 1, std::vector<uint8_t>(20, 0));
    ogg.insert(ogg.end(), more.begin(), more.end());
    // The granule 154350 divided by 44100 gives 3.5 s. The page before it says 44100, so a reader
    // that stopped there would report 1 s.
    auto last = OggPage(4, 3 * 44100 + 22050, 7, 2, std::vector<uint8_t>(20, 0));
    ogg.insert(ogg.end(), last.begin(), last.end());
    std::string err;
    auto clip = AudioClip::FromBytes(ogg, err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->format(), AudioClip::Format::Ogg);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 3.5f, 1e-4f);

    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("motion_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sound");
    { std::ofstream(dir / "Sound" / "Broken.wav") << "RIFF....WAVEjunk"; }
    engine::WorldConfig cfg;
    // The temporary directory is the only configured root, so "Sound/Broken" resolves to the file
    // just written.
    cfg.assetRoots = {dir};
    engine::World world(cfg);
    world.log().SetCapture(true);
    world.log().SetStderrLevel(engine::LogLevel::None);
    EXPECT_EQ(world.assets().Load<AudioClip>("Sound/Broken"), nullptr);
    EXPECT_TRUE(world.log().ContainsPart("Broken.wav: no fmt chunk"));
    EXPECT_EQ(world.assets().Load<AudioClip>("Sound/Missing"), nullptr);
    EXPECT_TRUE(world.log().ContainsPart("Sound/Missing"));
    // The checks since the directory was made are all EXPECT, which do not leave the test, so a
    // failed one still gets to this removal.
    std::filesystem::remove_all(dir);
}

}  // namespace
