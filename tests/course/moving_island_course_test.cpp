// Courses with moving islands, loaded as the game opens them: the pins riding a drifting deck
// stand when the ball comes near and frees them, and stay standing until something hits them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/move_island.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/actors/pins.h"

namespace {

namespace fs = std::filesystem;

struct Course {
    engine::World w;
    fs::path dir = fs::temp_directory_path() / ("strike-moving-course-" + std::to_string(::getpid()));
    explicit Course(const std::string& scene) : w(Config()) {
        w.log().SetCapture(true);
        w.log().SetStderrLevel(engine::LogLevel::None);
        fs::create_directories(dir);
        w.platform().dataDirectory = dir.string() + "/";
        engine::PhysicsSystem::Install(w);
        EXPECT_TRUE(w.LoadSceneNow(scene));
    }
    ~Course() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static engine::WorldConfig Config() {
        engine::WorldConfig cfg;
        cfg.fixedClock = true;
        return cfg;
    }
    int Standing() {
        int n = 0;
        for (auto* p : w.FindObjectsOfType<game::Pin>()) n += p->IsAlive() && !p->IsLying();
        return n;
    }
};

TEST(MovingIslandCourse, PinsFreedFromADriftingDeckStillStand) {
    for (const char* scene : {"Stage204", "Stage208"}) {
        Course c(scene);
        c.w.RunFrames(150);  // the deck drifts with its pins carried
        auto pins = c.w.FindObjectsOfType<game::Pin>();
        ASSERT_EQ(pins.size(), 10u) << scene;
        for (auto* p : pins) EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->isKinematic) << scene;
        // What the trigger sphere does as the ball comes near: the island stops, its pins go free.
        auto* island = c.w.FindObjectOfType<game::MoveIsland>();
        ASSERT_NE(island, nullptr) << scene;
        island->Pause();
        std::vector<game::Pins*> sets;
        for (auto* s : c.w.FindObjectsOfType<game::Pins>()) sets.push_back(s);
        c.w.FindObjectOfType<game::PinManager>()->SetKinematicPins(sets, false);
        c.w.RunFrames(120);
        for (auto* p : pins) EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->isKinematic) << scene;
        EXPECT_EQ(c.Standing(), 10) << scene;
    }
}

}  // namespace
