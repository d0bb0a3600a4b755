#pragma once
// A world on the windowed host: a real SDL window of the given size, frames stepped by hand.
#include <string>

#include "engine/core/world.h"
#include "engine/platform/window_host.h"

namespace inputtest {

struct WindowedWorld {
    engine::World world;
    engine::WindowHost host;
    std::string error;
    bool ok = false;

    WindowedWorld(int width, int height) {
        world.log().SetStderrLevel(engine::LogLevel::Warning);
        engine::AppOptions o;
        o.windowWidth = width;
        o.windowHeight = height;
        ok = host.Init(world, o, error);
    }
    bool Frame() {
        float dt = 0;
        if (!host.BeginFrame(world, dt)) return false;
        world.Step(dt);
        host.EndFrame(world);
        return true;
    }
};

}  // namespace inputtest
