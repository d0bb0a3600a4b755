#pragma once
// Shared pieces of the camera tests: a world with a stage stand-in as the camera host (it keeps the
// cameras and switches them off when they register, as the stage controller does), a render
// stand-in that runs the pre/post-render hooks of the active cameras and records where each one
// drew from, and a viewport projection for framing checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_system.h"
#include "game/cameras/ball_camera.h"
#include "game/cameras/camera_host.h"
#include "game/cameras/game_end_camera.h"
#include "game/cameras/lookdown_camera.h"
#include "game/cameras/pin_zoom_camera.h"
#include "game/cameras/player_camera.h"

namespace camtest {

constexpr float kFrame = 1.0f / 60.0f;

struct StageStandIn : game::CameraHost {
    engine::Ref<game::PlayerCamera> player;
    engine::Ref<game::BallCamera> ball;
    engine::Ref<game::GameEndCamera> end;
    engine::Ref<game::PinZoomCamera> zoom;
    engine::Ref<game::LookdownCamera> lookdown;
    bool gameOver = false;
    float scaleY = 1.0f;
    engine::Ref<engine::Transform> playerTransform;
    struct Set {
        engine::Ref<engine::Transform> transform;
        int alive = 0;
    };
    std::vector<Set> sets;

    void RegisterPlayerCamera(game::PlayerCamera& c) override { Keep(player, c); }
    void RegisterBallCamera(game::BallCamera& c) override { Keep(ball, c); }
    void RegisterGameEndCamera(game::GameEndCamera& c) override { Keep(end, c); }
    void RegisterPinZoomCamera(game::PinZoomCamera& c) override { Keep(zoom, c); }
    void RegisterLookdownCamera(game::LookdownCamera& c) override { Keep(lookdown, c); }
    bool IsGameOver() const override { return gameOver; }
    engine::Transform* PlayerTransform() const override { return playerTransform.get(); }
    int PinSetCount() const override { return int(sets.size()); }
    engine::Transform* PinSet(int i) const override {
        return i >= 0 && i < int(sets.size()) ? sets[size_t(i)].transform.get() : nullptr;
    }
    int AliveCount(int i) const override {
        return i >= 0 && i < int(sets.size()) ? sets[size_t(i)].alive : 0;
    }
    float ResolutionScaleY() const override { return scaleY; }

    // Only one of the player, ball, end and pin-zoom cameras is on at a time.
    void SwitchCamera(game::CameraBase& camera) {
        for (game::CameraBase* c :
             std::initializer_list<game::CameraBase*>{player.get(), ball.get(), end.get(), zoom.get()})
            if (c) c->SetActive(false);
        camera.SetActive(true);
    }

  private:
    template <class T>
    static void Keep(engine::Ref<T>& slot, T& camera) {
        slot = &camera;
        camera.SetActive(false);
    }
};

// The headless device, noting where every pass was drawn from and with which field of view.
struct RecordingDevice : engine::NullRenderDevice {
    struct Pass {
        engine::Vector3 position;
        float fieldOfView;
    };
    std::vector<Pass> passes;
    void BeginPass(const engine::PassDesc& pass) override {
        engine::NullRenderDevice::BeginPass(pass);
        passes.push_back({pass.cameraPosition, 2 * std::atan(1 / pass.projection[1][1]) * engine::kRad2Deg});
    }
};

struct CameraWorld {
    std::unique_ptr<engine::World> world;
    StageStandIn* stage = nullptr;
    std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();

    CameraWorld() {
        world = std::make_unique<engine::World>();
        world->log().SetCapture(true);
        world->log().SetStderrLevel(engine::LogLevel::None);
        auto host = std::make_unique<StageStandIn>();
        stage = host.get();
        world->Add<game::CameraHost>(std::unique_ptr<game::CameraHost>(std::move(host)));
        // The renderer draws every enabled camera on a 540 x 960 screen, hooks and all.
        auto& rs = world->Add(std::make_unique<engine::RenderSystem>(*world, device));
        world->AddSubsystem(&rs);
    }

    engine::GameObject& Object(const std::string& name, engine::Vector3 position = {0, 0, 0},
                               engine::Transform* parent = nullptr) {
        engine::GameObject& go = world->CreateGameObject(name, parent);
        go.transform().SetPosition(position);
        return go;
    }
    template <class T>
    T* Camera(const std::string& name, engine::Vector3 position = {0, 0, 0}) {
        return Object(name, position).AddComponent<T>();
    }
    void Frames(int n) { world->RunFrames(n, kFrame); }
};

inline bool Inside(const engine::Vector3& v) {
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// The horizontal angle of a direction, degrees.
inline float Yaw(const engine::Vector3& d) {
    return std::atan2(d.x, d.z) * engine::kRad2Deg;
}

}  // namespace camtest
