#pragma once
// Shared pieces of the camera tests: a world with a stage stand-in as the camera host (it keeps the
// cameras and switches them off when they register, as the stage controller does), a render
// stand-in that runs the pre/post-render hooks of the active cameras and records where each one
// drew from, and a viewport projection for framing checks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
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

// Draws nothing; runs each active camera's hooks around its "render" and keeps the pose it had.
struct RenderStandIn : engine::Subsystem {
    std::map<std::string, std::vector<engine::Vector3>> rendered;  // by object name, one per frame

    void Render(engine::World& world) override {
        for (game::CameraBase* cam : world.FindObjectsOfType<game::CameraBase>()) {
            auto behaviours = cam->gameObject().GetComponents<engine::Behaviour>();
            for (auto* b : behaviours)
                if (b->isActiveAndEnabled()) b->OnPreRender();
            rendered[cam->gameObject().name].push_back(cam->transform().position());
            for (auto* b : behaviours)
                if (b->isActiveAndEnabled()) b->OnPostRender();
        }
    }
};

struct CameraWorld {
    std::unique_ptr<engine::World> world;
    StageStandIn* stage = nullptr;
    RenderStandIn render;

    CameraWorld() {
        world = std::make_unique<engine::World>();
        world->log().SetCapture(true);
        world->log().SetStderrLevel(engine::LogLevel::None);
        auto host = std::make_unique<StageStandIn>();
        stage = host.get();
        world->Add<game::CameraHost>(std::unique_ptr<game::CameraHost>(std::move(host)));
        world->AddSubsystem(&render);
    }
    ~CameraWorld() { world->RemoveSubsystem(&render); }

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

// Where a world point lands on a perspective view: x, y in 0..1 across the screen (inside when
// both are), z the depth along the view (positive in front).
inline engine::Vector3 ViewportPoint(const engine::Transform& camera, float fovY, float aspect,
                                     const engine::Vector3& p) {
    const engine::Vector3 local = camera.InverseTransformPoint(p);
    const float t = std::tan(fovY * 0.5f * engine::kDeg2Rad);
    return {0.5f + 0.5f * local.x / (local.z * t * aspect), 0.5f + 0.5f * local.y / (local.z * t), local.z};
}

inline bool Inside(const engine::Vector3& v) {
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// The horizontal angle of a direction, degrees.
inline float Yaw(const engine::Vector3& d) {
    return std::atan2(d.x, d.z) * engine::kRad2Deg;
}

}  // namespace camtest
