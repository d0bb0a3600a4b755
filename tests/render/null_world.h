#pragma once
// A world drawing on the null device, which counts every draw and triangle (no GL needed), with
// a main camera at (0, 0, -10) looking along +z; log captured.
#include <memory>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_system.h"

namespace rendertest {

struct NullWorld {
    engine::World world;
    std::shared_ptr<engine::NullRenderDevice> device = std::make_shared<engine::NullRenderDevice>();
    engine::RenderSystem* rs;
    engine::Camera* camera;
    explicit NullWorld(engine::WorldConfig cfg = {}) : world(std::move(cfg)) {
        world.log().SetStderrLevel(engine::LogLevel::None);
        world.log().SetCapture(true);
        rs = &world.Add(std::make_unique<engine::RenderSystem>(world, device));
        world.AddSubsystem(rs);
        engine::GameObject& cam = world.CreateGameObject("Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        camera = cam.AddComponent<engine::Camera>();
    }
};

}  // namespace rendertest
