// The SDL mixer device on SDL's dummy driver: it opens, gives as many voices as sources ask for,
// and reports the end of a clip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"

// Two tests drive the mixer device through its public calls, with the driver chosen in the
// environment before Open reads it. The first makes twenty voices, plays a 0.1 s clip once on one
// and looped on another, and waits in real time for the one-shot to end. The second plays clips
// longer than the streaming limit and follows which voice holds the single music player as voices
// pause, stop and are destroyed.
TEST(SdlAudioDevice, OpensOnTheDummyDriverAndPlaysClipsToTheirEnd) {
    // The last argument overwrites a value already in the environment, so a driver chosen in the
    // shell cannot send the test to real hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log log;
    log.SetCapture(true);
    auto device = engine::SdlAudioDevice::Open(log);
    // The last log line explains a failed open; the empty check is needed because back() on an
    // empty list is undefined.
    ASSERT_TRUE(device) << (log.Captured().empty() ? "" : log.Captured().back().text);
    EXPECT_STREQ(device->Name(), "sdl-mixer");
    EXPECT_FALSE(engine::SdlAudioDevice::Open(log));  // one mixer per process

    std::vector<int> voices;
    for (int i = 0; i < 20; ++i) voices.push_back(device->CreateVoice());
    // Voice numbers count up from 0, so the twentieth voice is 19.
    EXPECT_EQ(voices.back(), 19);
    EXPECT_GE(device->AllocatedChannels(), 20);

    std::vector<float> samples(2205);  // 0.1 s at 22.05 kHz, converted by the mixer
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(float(i) * 0.2f);
    std::string err;
    std::shared_ptr<const engine::AudioClip> clip =
        engine::AudioClip::FromBytes(engine::EncodeWav16(samples, 1, 22050), err);
    ASSERT_TRUE(clip) << err;
    ASSERT_TRUE(device->Play(voices[19], clip, false, 0.5f));
    EXPECT_TRUE(device->IsPlaying(voices[19]));
    device->SetVolume(voices[19], 0.2f);
    EXPECT_FLOAT_EQ(device->Volume(voices[19]), 0.2f);
    ASSERT_TRUE(device->Play(voices[3], clip, true, 1.0f));

    // The clip lasts about 0.1 s; the 10 s limit only turns a voice that never ends into a failed
    // check instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device->IsPlaying(voices[19]) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(voices[19]));
    EXPECT_TRUE(device->IsPlaying(voices[3]));  // looping
    device->Pause(voices[3]);
    EXPECT_FALSE(device->IsPlaying(voices[3]));
    device->Resume(voices[3]);
    EXPECT_TRUE(device->IsPlaying(voices[3]));
    device->Stop(voices[3]);
    EXPECT_FALSE(device->IsPlaying(voices[3]));
}

TEST(SdlAudioDevice, OneLongClipAtATimeStreamsAndTheRestAreDecoded) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log log;
    log.SetCapture(true);
    auto device = engine::SdlAudioDevice::Open(log);
    ASSERT_TRUE(device);
    const int rate = 8000;
    // One second more than the device's streaming length, so the clip counts as long; the low rate
    // keeps the buffer small.
    std::vector<float> samples(size_t(rate * (engine::SdlAudioDevice::kStreamSeconds + 1)));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.2f * std::sin(float(i) * 0.05f);
    std::string err;
    std::shared_ptr<const engine::AudioClip> music =
        engine::AudioClip::FromBytes(engine::EncodeWav16(samples, 1, rate), err);
    // Reuses the buffer once the music has been encoded from it: 8000 / 10 leaves 800 samples, a
    // 0.1 s clip.
    samples.resize(size_t(rate / 10));
    std::shared_ptr<const engine::AudioClip> blip =
        engine::AudioClip::FromBytes(engine::EncodeWav16(samples, 1, rate), err);
    ASSERT_TRUE(music && blip) << err;
    const int a = device->CreateVoice(), b = device->CreateVoice(), c = device->CreateVoice();

    ASSERT_TRUE(device->Play(a, music, true, 0.8f));
    ASSERT_TRUE(device->Play(b, music, true, 0.8f));  // the music player is taken: decoded
    ASSERT_TRUE(device->Play(c, blip, false, 1.0f));
    EXPECT_TRUE(device->Streams(a));
    EXPECT_FALSE(device->Streams(b));
    EXPECT_FALSE(device->Streams(c));
    EXPECT_TRUE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));

    device->Pause(a);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b)) << "pausing the music leaves the other loop alone";
    device->Resume(a);
    EXPECT_TRUE(device->IsPlaying(a));

    device->Stop(a);  // frees the player for the next long clip
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    // Voice c last played the decoded blip; the same voice now streams, so the way of playing is
    // chosen at each Play and not once per voice.
    ASSERT_TRUE(device->Play(c, music, false, 0.5f));
    EXPECT_TRUE(device->Streams(c));
    EXPECT_TRUE(device->IsPlaying(c));
    device->DestroyVoice(c);
    EXPECT_FALSE(device->Streams(c));
    EXPECT_EQ(log.CountPart("cannot"), 0);
}
