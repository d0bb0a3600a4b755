// Courses with a cup and with several pin sets, loaded as the game opens them: the hole green's cup
// catches a ball and pops the hole-in-one banner (which leaves again), and a course with two pin
// sets is cleared only when both sets are down, the first set's pins staying removed while the
// second is played.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/rigidbody.h"
#include "game/actors/ball.h"
#include "game/actors/ball_selecter.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/cameras/introduction_camera.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/production_manager.h"
#include "game/stage/stage_flow_base.h"
#include "game/ui/scale_bouncing_animation.h"
#include "support/course_world.h"

namespace {

struct Course : testsupport::CourseWorld {
    explicit Course(const std::string& scene) : CourseWorld(scene, "strike-hole-and-sets", Seeded()) {
        w.RunFrames(90);
        if (auto* fly = w.FindObjectOfType<game::IntroductionCamera>()) fly->IntroductionEnd();
        auto* hud = w.FindObjectOfType<game::InGameGUIManager>();
        for (int i = 0; i < 60 * 5 && hud && !hud->IsAiming(); ++i) w.RunFrames(1);
    }
    static engine::WorldConfig Seeded() {
        engine::WorldConfig cfg;
        cfg.seed = 0x5eed;
        return cfg;
    }
    game::StageFlowBase& Stage() { return *game::StageFlowBase::Instance(w); }
    game::Ball& Ball() { return *w.FindObjectOfType<game::BallSelecter>()->CurrentBall(); }
    // The ball out of the hand, let go at rest at `at`, as a throw the stage scores.
    void Release(engine::Vector3 at) {
        game::Ball& ball = Ball();
        Stage().ShotBall({0, 0, 0});
        ball.GetComponent<engine::Rigidbody>()->SetPosition(at);
        ball.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
    }
    bool RunUntil(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            w.RunFrames(1);
        }
        return done();
    }
};

engine::Vector3 CupOf(engine::World& w) {
    engine::GameObject* green = w.Find("Map304/CupGreen");
    return green ? green->transform().position() : engine::Vector3(0);
}

TEST(HoleAndPinSetCourse, TheCupCatchesABallAndPopsTheHoleInOneBannerForAWhile) {
    struct Case {
        const char* where;
        engine::Vector3 offset;  // from the cup's centre, where the ball is let go
        bool sinks;
    };
    for (const Case& k : {Case{"into the cup", {0, 0.3f, 0}, true},
                          Case{"on the green beside it", {-1.2f, 0.3f, 0}, false}}) {
        SCOPED_TRACE(k.where);
        Course c("Stage304");
        auto* production = game::ProductionManager::Instance(c.w);
        ASSERT_TRUE(production && production->holeInOneAnimation);
        engine::GameObject& banner = production->holeInOneAnimation->gameObject();
        ASSERT_FALSE(banner.activeSelf());
        const engine::Vector3 cup = CupOf(c.w);
        c.Release(cup + k.offset);
        game::Ball& ball = c.Ball();
        // The throw ends with the ball at rest, wherever it lies.
        ASSERT_TRUE(c.RunUntil(8, [&] { return c.Stage().IsResult(); }));
        EXPECT_EQ(banner.activeSelf(), k.sinks);
        EXPECT_EQ(ball.transform().position().y < -0.1f, k.sinks) << "ball at y " << ball.transform().position().y;
        if (!k.sinks) continue;
        c.w.RunFor(production->holeInOneAnimation->scalingTime);
        EXPECT_NEAR(banner.transform().localScale().x, production->holeInOneAnimation->lastScale.x, 1e-3);
        // It leaves the screen before the next throw, and pops from small again at the next sink.
        c.w.RunFor(production->holeInOneShowTime);
        EXPECT_FALSE(banner.activeSelf());
        production->StartHoleInOneAnimation();
        EXPECT_TRUE(banner.activeSelf());
        EXPECT_LT(banner.transform().localScale().x, 0.5f);
    }
}

TEST(HoleAndPinSetCourse, TwoPinSetsAreKnockedDownOneAfterTheOther) {
    Course c("Stage302");
    game::StageFlowBase& stage = c.Stage();
    auto* pins = game::PinManager::Find(c.w);
    ASSERT_TRUE(pins);
    ASSERT_EQ(pins->MaxPins(), 2);
    ASSERT_EQ(pins->MaxPin(), 20);
    ASSERT_EQ(stage.PinCount(), 20);
    // The near set is the first in the look-down order.
    EXPECT_LT(pins->GetPins(0)->transform().position().z, pins->GetPins(1)->transform().position().z);

    auto throwAt = [&](int set) {
        c.Release({6, 0.5f, 10});  // over the sea beside the quay: the throw ends when it sinks
        for (auto* p : c.w.FindObjectsOfType<game::Pin>())
            if (p->transform().IsChildOf(pins->GetPins(set)->transform())) p->PinDown();
        ASSERT_TRUE(c.RunUntil(4, [&] { return stage.IsResult(); }));
        ASSERT_TRUE(c.RunUntil(12, [&] { return !stage.IsResult() || stage.IsGameClear(); }));
    };
    throwAt(0);
    EXPECT_FALSE(stage.IsGameClear());
    EXPECT_EQ(stage.PinDownTotalCount(), 10);
    EXPECT_EQ(pins->AliveCount(0), 0);
    EXPECT_EQ(pins->AliveCount(1), 10);
    // The near set's pins are cleared away, not set up again: the way to the far set is open.
    for (auto* p : c.w.FindObjectsOfType<game::Pin>(true))
        if (p->transform().IsChildOf(pins->GetPins(0)->transform())) EXPECT_FALSE(p->gameObject().activeSelf());
    throwAt(1);
    EXPECT_TRUE(stage.IsGameClear());
    EXPECT_EQ(stage.PinDownTotalCount(), 20);
}

}  // namespace
