// Every course of the course list opened as the course select opens it: the scene and its stage
// record load without a complaint, the map number is the course's own (it picks the name on the
// introduction page), the player starts on solid ground and every pin stands on its spot once the
// set has settled. A course built from pieces that do not fit together fails here, not in play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "game/actors/ball.h"
#include "game/actors/pin.h"
#include "game/actors/start_point.h"
#include "game/menus/course_select_excel_data.h"
#include "game/stage/stage_flow_base.h"

namespace {

namespace fs = std::filesystem;

struct Course {
    std::string className;
    game::CourseInfo info;
};

std::vector<Course> AllCourses() {
    engine::World w;
    w.log().SetStderrLevel(engine::LogLevel::None);
    auto list = game::LoadCourseSelectInfo(w);
    std::vector<Course> out;
    if (!list) return out;
    for (auto& c : list->FlatCourseInfos()) out.push_back({"Flat", c});
    for (auto& c : list->UpdownCourseInfos()) out.push_back({"UpDown", c});
    for (auto& c : list->SpecialCourseInfos()) out.push_back({"Special", c});
    return out;
}

TEST(CourseScenes, EveryCourseLoadsCleanWithItsStartAndPinsInPlace) {
    const auto courses = AllCourses();
    ASSERT_FALSE(courses.empty());
    const fs::path dir = fs::temp_directory_path() / ("strike-course-scenes-" + std::to_string(::getpid()));
    for (const auto& c : courses) {
        const std::string scene = game::CourseSceneName(c.info);
        SCOPED_TRACE(c.className + " " + scene);
        fs::create_directories(dir);
        engine::WorldConfig cfg;
        cfg.seed = 11;
        cfg.fixedClock = true;
        engine::World w(cfg);
        w.log().SetCapture(true);
        w.log().SetStderrLevel(engine::LogLevel::None);
        w.platform().dataDirectory = dir.string() + "/";
        engine::PhysicsSystem::Install(w);
        ASSERT_TRUE(w.LoadSceneNow(scene));
        w.RunFrames(120);  // the fade-in; the pins settle on their spots

        for (const auto& line : w.log().Captured())
            EXPECT_LT(int(line.level), int(engine::LogLevel::Warning)) << line.text;

        auto* stage = game::StageFlowBase::Instance(w);
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->MapNo(), std::stoi(c.info.SceneNum()));

        auto starts = w.FindObjectsOfType<game::StartPoint>();
        ASSERT_EQ(starts.size(), 1u);
        engine::RaycastHit hit;
        const engine::Vector3 start = starts.front()->transform().position();
        ASSERT_TRUE(engine::Physics::Raycast(w, start + engine::Vector3(0, 1, 0), {0, -1, 0}, hit, 1.5f,
                                             1u << w.settings().NameToLayer("Ground"),
                                             engine::QueryTriggerInteraction::Ignore))
            << "nothing to stand on at the start point";
        EXPECT_NEAR(hit.point.y, start.y, 0.05f);

        auto pins = w.FindObjectsOfType<game::Pin>();
        EXPECT_GE(pins.size(), 10u);
        for (auto* pin : pins) {
            EXPECT_TRUE(pin->IsAlive());
            EXPECT_GT(pin->transform().position().y, game::Ball::InTheSeaPositionY);
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

}  // namespace
