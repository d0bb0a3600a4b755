// The keyboard and the gamepad on the throw screen give what the same touches give: each case
// plays keys (or the pad) in one course and the touches they stand for in another on the same
// seed, and the player, the ball and its spin end up the same.
#include <gtest/gtest.h>

#include <functional>

#include "course_at_the_throw.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/core/game_manager.h"

namespace controlstest {
namespace {

using Events = std::function<Json(CourseAtTheThrow&)>;

// A full-power throw straight down the pad, as a finger makes it, so both courses roll alike.
Json FullThrowByTouch(CourseAtTheThrow& c) {
    return Json::array({Touch(1, "touchDown", c.Pad(0, 0)), Touch(2, "touchMove", c.Pad(1, 270)),
                        Touch(20, "touchUp", c.Pad(1, 270))});
}

// A flick across the spin pad: right (+1) or left (-1), over four frames from `frame`.
Json FlickByTouch(CourseAtTheThrow& c, long frame, int sign) {
    const Vector2 from = c.SpinCentre() - Vector2(float(sign) * c.FlickLength() * 0.5f, 0);
    Json out = Json::array({Touch(frame, "touchDown", from)});
    for (int i = 1; i <= 4; ++i)
        out.push_back(Touch(frame + i, i < 4 ? "touchMove" : "touchUp",
                            from + Vector2(float(sign) * c.FlickLength() * float(i) / 4, 0)));
    return out;
}

struct Case {
    const char* name;
    bool rolling;  // played while the ball rolls, after the same full-power throw
    Events devices, touches;
    int frames;
};

const Case kCases[] = {
    {"RightArrowWalks", false,
     [](CourseAtTheThrow&) { return Json::array({Key(1, "keyDown", "right"), Key(40, "keyUp", "right")}); },
     [](CourseAtTheThrow& c) {
         return Json::array({Touch(1, "touchDown", c.Pad(0, 0)), Touch(2, "touchMove", c.Pad(0.6f, 0)),
                             Touch(40, "touchUp", c.Pad(0.6f, 0))});
     },
     50},
    {"LeftStickWalks", false,
     [](CourseAtTheThrow&) {
         return Json::array({PadEvent(1, "padConnect"), PadAxis(1, "leftx", -0.8f), PadAxis(30, "leftx", 0)});
     },
     [](CourseAtTheThrow& c) {
         return Json::array({Touch(1, "touchDown", c.Pad(0, 0)), Touch(2, "touchMove", c.Pad(0.6f, 180)),
                             Touch(30, "touchUp", c.Pad(0.6f, 180))});
     },
     40},
    // Held past the power's rise the pull is full; a release throws along the start direction.
    {"SpaceHeldThrowsAtFullPower", false,
     [](CourseAtTheThrow&) { return Json::array({Key(1, "keyDown", "space"), Key(100, "keyUp", "space")}); },
     [](CourseAtTheThrow& c) {
         return Json::array({Touch(1, "touchDown", c.Pad(0, 0)), Touch(2, "touchMove", c.Pad(1, 270)),
                             Touch(100, "touchUp", c.Pad(1, 270))});
     },
     200},
    // Right held for half a second turns the pull 30 degrees towards the lower left.
    {"EnterAndRightAimToTheRight", false,
     [](CourseAtTheThrow&) {
         return Json::array({Key(1, "keyDown", "return"), Key(10, "keyDown", "right"), Key(40, "keyUp", "right"),
                             Key(100, "keyUp", "return")});
     },
     [](CourseAtTheThrow& c) {
         return Json::array({Touch(1, "touchDown", c.Pad(0, 0)), Touch(2, "touchMove", c.Pad(1, 240)),
                             Touch(100, "touchUp", c.Pad(1, 240))});
     },
     200},
    // The trigger's depth is the power, the stick the angle; letting go throws.
    {"TriggerAndStickThrow", false,
     [](CourseAtTheThrow&) {
         return Json::array({PadEvent(1, "padConnect"), PadAxis(1, "righttrigger", 1), PadAxis(1, "leftx", -0.5f),
                             PadAxis(60, "righttrigger", 0)});
     },
     [](CourseAtTheThrow& c) {
         return Json::array({Touch(1, "touchDown", c.Pad(0, 0)), Touch(2, "touchMove", c.Pad(1, 292.5f)),
                             Touch(60, "touchUp", c.Pad(1, 292.5f))});
     },
     160},
    {"LeftArrowFlicksTheSpinPad", true,
     [](CourseAtTheThrow&) { return Json::array({Key(1, "keyDown", "left"), Key(8, "keyUp", "left")}); },
     [](CourseAtTheThrow& c) { return FlickByTouch(c, 1, -1); }, 60},
    {"LeftStickFlicksTheSpinPad", true,
     [](CourseAtTheThrow&) {
         return Json::array({PadEvent(1, "padConnect"), PadAxis(1, "leftx", 1), PadAxis(8, "leftx", 0)});
     },
     [](CourseAtTheThrow& c) { return FlickByTouch(c, 1, 1); }, 60},
};

class DeviceControlsMatchTouches : public ::testing::TestWithParam<Case> {};

void ToTheRoll(CourseAtTheThrow& c) {
    c.Play(FullThrowByTouch(c), 20);
    ASSERT_TRUE(c.RunUntilThrown());
    for (int i = 0; i < 120 && !c.Spin().spinController->activeInHierarchy(); ++i) c.Run(1);
    ASSERT_TRUE(c.Spin().spinController->activeInHierarchy());
}

TEST_P(DeviceControlsMatchTouches, SameOutcome) {
    const Case& k = GetParam();
    CourseAtTheThrow byDevice, byTouch;
    const engine::Vector3 start = byDevice.Player().transform().position();
    if (k.rolling) {
        ToTheRoll(byDevice);
        ToTheRoll(byTouch);
    }
    const int flicks = byDevice.Spin().FlickCount();
    byDevice.Play(k.devices(byDevice), k.frames);
    byTouch.Play(k.touches(byTouch), k.frames);

    const engine::Vector3 a = byDevice.Player().transform().position(), b = byTouch.Player().transform().position();
    EXPECT_NEAR(glm::length(a - b), 0, 1e-4) << "the player stands elsewhere";
    EXPECT_EQ(byDevice.BallShot(), byTouch.BallShot());
    EXPECT_EQ(byDevice.Stage().ShotCount(), byTouch.Stage().ShotCount());
    if (byTouch.BallShot()) {
        EXPECT_NEAR(glm::length(byDevice.BallPosition() - byTouch.BallPosition()), 0, 1e-3) << "the ball went elsewhere";
    }
    const engine::Vector3 sa = byDevice.Spin().TotalSpinPower(), sb = byTouch.Spin().TotalSpinPower();
    EXPECT_NEAR(glm::length(sa - sb), 0, 1e-4) << "the spin differs";

    // And each case did what it says, so two idle courses cannot pass.
    const std::string name = k.name;
    if (name.find("Walk") != std::string::npos) {
        EXPECT_GT(glm::length(a - start), 0.05f);
        EXPECT_EQ(byDevice.Stage().ShotCount(), 0);
    } else if (k.rolling) {
        EXPECT_EQ(byDevice.Spin().FlickCount(), flicks + 1);
        EXPECT_GT(glm::length(sa), 0);
    } else {
        EXPECT_EQ(byDevice.Stage().ShotCount(), 1);
        EXPECT_TRUE(byDevice.BallShot());
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, DeviceControlsMatchTouches, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(DeviceControls, AShortHoldThrowsWeakerThanALongOne) {
    // The power grows while the key is held.
    float speed[2];
    const int holds[2] = {20, 60};
    for (int i = 0; i < 2; ++i) {
        CourseAtTheThrow c;
        c.Play(Json::array({Key(1, "keyDown", "space"), Key(holds[i], "keyUp", "space")}), holds[i] + 2);
        ASSERT_TRUE(c.RunUntilThrown());
        c.Run(3);
        speed[i] = glm::length(c.CurrentBall()->GetComponent<engine::Rigidbody>()->velocity());
    }
    EXPECT_GT(speed[0], 0.5f);
    EXPECT_LT(speed[0], speed[1] * 0.8f);
}

TEST(DeviceControls, TabTakesTheNextBallSlot) {
    CourseAtTheThrow c;
    ASSERT_EQ(c.Stage().GetCurrentBallType(), game::BallParamType::Normal);
    c.Play(Json::array({Key(1, "keyDown", "tab"), Key(2, "keyUp", "tab")}), 4);
    EXPECT_EQ(c.Stage().GetCurrentBallType(), game::BallParamType::Power);
    c.Play(Json::array({PadEvent(1, "padConnect"), {{"frame", 2}, {"type", "padDown"}, {"button", "x"}},
                        {{"frame", 3}, {"type", "padUp"}, {"button", "x"}}}),
           5);
    EXPECT_EQ(c.Stage().GetCurrentBallType(), game::BallParamType::Aim);
}

TEST(DeviceControls, APadUnpluggedMidThrowPausesAndThrowsNothing) {
    CourseAtTheThrow c;
    auto* gm = game::GameManager::Instance(*c.w);
    ASSERT_NE(gm, nullptr);
    c.Play(Json::array({PadEvent(1, "padConnect"), PadAxis(1, "righttrigger", 0.8f), PadEvent(20, "padDisconnect")}), 40);
    EXPECT_TRUE(gm->IsPause());
    EXPECT_EQ(c.Hud().ShownPanel(), c.Hud().pauseGUI.get());
    EXPECT_EQ(c.Stage().ShotCount(), 0);
    EXPECT_FALSE(c.BallShot());
    EXPECT_FALSE(c.Player().IsUpdateOrbitTouch());
    EXPECT_FALSE(c.w->input().GetMouseButton(0));  // the finger has lifted
    // Not stuck: the back key closes the pause menu and the keyboard throws.
    c.Play(Json::array({Key(1, "keyDown", "escape"), Key(2, "keyUp", "escape")}), 4);
    EXPECT_FALSE(gm->IsPause());
    ASSERT_TRUE(c.Hud().IsAiming());
    c.Play(Json::array({Key(1, "keyDown", "space"), Key(60, "keyUp", "space")}), 62);
    EXPECT_TRUE(c.RunUntilThrown());
}

}  // namespace
}  // namespace controlstest
