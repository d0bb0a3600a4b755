#pragma once
// A course scene loaded headless as the game opens it: its own scratch data folder (removed with
// the object), physics installed, the log captured, a fixed clock so runs repeat.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace testsupport {

struct CourseWorld {
    engine::World w;
    std::filesystem::path dir;

    CourseWorld(const std::string& scene, const std::string& label, engine::WorldConfig cfg = {})
        : w(Fixed(cfg)),
          dir(std::filesystem::temp_directory_path() / (label + "-" + std::to_string(::getpid()))) {
        w.log().SetCapture(true);
        w.log().SetStderrLevel(engine::LogLevel::None);
        std::filesystem::create_directories(dir);
        w.platform().dataDirectory = dir.string() + "/";
        engine::PhysicsSystem::Install(w);
        EXPECT_TRUE(w.LoadSceneNow(scene)) << scene;
    }
    ~CourseWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    CourseWorld(const CourseWorld&) = delete;
    CourseWorld& operator=(const CourseWorld&) = delete;

  private:
    static engine::WorldConfig Fixed(engine::WorldConfig cfg) {
        cfg.fixedClock = true;
        return cfg;
    }
};

}  // namespace testsupport
