// The sample course as the game opens it: aim with a drag on the pad, release to throw with the
// character's throw animation, and a sideways pull walks the character.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/input/input_script.h"
#include "game/actors/map_singletons.h"
#include "game/actors/player.h"
#include "game/hud/shot_area_button.h"
#include "game/stage/stage_flow_base.h"
#include "support/course_world.h"

namespace {

using engine::Json;

struct Course {
    testsupport::CourseWorld cw{"SampleCourse", "strike-course"};
    engine::World& w = cw.w;
    game::Player* player = nullptr;
    engine::InputScriptPlayer script;
    Course() {
        Run(90);  // the fade-in
        player = w.FindObjectOfType<game::Player>();
    }
    engine::Vector2 Knob(float dx, float dy) {
        auto* cam = w.Find("GUICamera")->GetComponent<engine::GuiCamera>();
        auto* pad = w.FindObjectOfType<game::ShotAreaButton>();
        const engine::Vector2 half = pad->HalfSize();
        return cam->GuiToScreen(player->DefaultShotCursorPos() +
                                engine::Vector3(dx * half.x, dy * half.y, 0));
    }
    void Drag(engine::Vector2 to, int hold, bool release) {
        const long f = w.time().frameCount;
        const engine::Vector2 from = Knob(0, 0);
        Json ev = Json::array({{{"frame", f + 1}, {"type", "touchDown"}, {"position", {from.x, from.y}}},
                               {{"frame", f + 2}, {"type", "touchMove"}, {"position", {to.x, to.y}}}});
        if (release) ev.push_back({{"frame", f + 2 + hold}, {"type", "touchUp"}, {"position", {to.x, to.y}}});
        std::string error;
        ASSERT_TRUE(script.Load(Json{{"events", ev}}, "drag", error)) << error;
        Run(hold + 3);
    }
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            w.input().BeginFrame();
            script.Apply(w, 1.0f / 60);
            w.Step(1.0f / 60);
        }
    }
};

bool InHand(engine::GameObject& ball, game::Player& player) {
    for (engine::Transform* t = ball.transform().parent(); t; t = t->parent())
        if (t == player.ballHand.get()) return true;
    return false;
}

TEST(SampleCourse, AimThrowAndWalk) {
    Course c;
    ASSERT_NE(c.player, nullptr);
    ASSERT_TRUE(c.player->IsWait());
    auto* stage = game::FindSingleton<game::StageFlowBase>(c.w);
    ASSERT_TRUE(stage && stage->Ball());
    engine::GameObject* ball = &stage->Ball()->gameObject();
    EXPECT_EQ(stage->PinCount(), 10);
    // Held in the hand.
    EXPECT_TRUE(InHand(*ball, *c.player));

    // Drag down and to the right: the arrow shows and the aim turns to the left of the lane.
    c.Drag(c.Knob(0.3f, -0.6f), 12, false);
    EXPECT_TRUE(c.player->ShotGuide()->activeSelf());
    EXPECT_LT(c.player->BallOrbit().y, -0.5f);  // like a slingshot: pulled to the right, aimed left
    // Release: the throw animation runs and the ball leaves the hand at its release frame.
    c.Drag(c.Knob(0.3f, -0.6f), 0, true);
    c.Run(2);
    EXPECT_EQ(c.player->Animator()->currentStateName(), "Throw");
    const engine::Vector3 held = ball->transform().position();
    c.Run(60);
    EXPECT_FALSE(InHand(*ball, *c.player));
    EXPECT_GT(glm::length(ball->transform().position() - held), 0.5f);

    // The next turn: a pull to the right walks the character to its right.
    for (int i = 0; i < 900 && !c.player->IsWait(); ++i) c.Run(1);
    ASSERT_TRUE(c.player->IsWait());
    c.Run(5);
    const engine::Vector3 start = c.player->transform().position();
    c.Drag(c.Knob(0.7f, 0), 40, true);
    const engine::Vector3 walked = c.player->transform().position() - start;
    EXPECT_GT(walked.x, 0.3f);
    EXPECT_TRUE(c.player->IsWait());
}

}  // namespace
