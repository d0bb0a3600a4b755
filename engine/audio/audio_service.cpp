/*
 * Gives a world its audio service on first request and, through a set-up function registered at
 * program start, replaces the silent device with the SDL one in windowed runs when it opens.
 */
#include "engine/audio/audio_service.h"

#include "engine/audio/sdl_audio_device.h"
#include "engine/core/world.h"
#include "engine/platform/app.h"

namespace engine {

AudioService::AudioService(World& world)
    : mWorld(world),
      mDevice(std::make_unique<NullAudioDevice>([&world] { return world.time().unscaledTime; })) {}

AudioService::~AudioService() { mWorld.RemoveSubsystem(this); }

AudioService& AudioService::Of(World& world) {
    if (auto* s = world.Get<AudioService>()) return *s;
    auto& s = world.Add(std::make_unique<AudioService>(world));
    world.AddSubsystem(&s);
    return s;
}

namespace {
// Windowed runs get real sound; headless ones keep the null device.
void SetUpAudio(World& world, const AppOptions& options) {
    auto& audio = AudioService::Of(world);
    if (options.headless) return;
    if (auto sdl = SdlAudioDevice::Open(world.log()))
        audio.SetDevice(std::move(sdl));
    else
        world.log().Warning("audio: playing silently");
}
// The comma expression exists to run the registration during static initialization; the stored
// value is just true.
const bool kRegistered = (RegisterWorldSetup(&SetUpAudio), true);
}  // namespace

}  // namespace engine
