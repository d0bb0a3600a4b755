#pragma once
// AudioService: the world's audio device. Created on first use with the null device (timed by the
// world's unscaled clock); a windowed run swaps in the SDL mixer before the first scene loads.
// While the app is in the background every playing voice holds.
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/service.h"

namespace engine {

class World;

class AudioService final : public Service, public Subsystem {
  public:
    explicit AudioService(World& world);
    ~AudioService() override;

    static AudioService& Of(World& world);

    AudioDevice& device() { return *mDevice; }
    // Only before any source has a voice (at set-up).
    void SetDevice(std::unique_ptr<AudioDevice> device) { mDevice = std::move(device); }

    void ApplicationPause(World&, bool paused) override { mDevice->SetSuspended(paused); }

  private:
    World& mWorld;
    std::unique_ptr<AudioDevice> mDevice;
};

}  // namespace engine
