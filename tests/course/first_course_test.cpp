// The first course loaded as the game opens it, in process: what its scene data must give the
// actors and cameras (the pin deck counts as lane, the coin pays when the ball flies through it,
// the look-down tour frames the pin set while it has standing pins).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/touch_router.h"
#include "engine/gui/button.h"
#include "engine/input/input_script.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/ball.h"
#include "game/actors/ball_selecter.h"
#include "game/actors/ball_spin_controller.h"
#include "game/cameras/pin_zoom_camera.h"
#include "game/actors/coin.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/cameras/introduction_camera.h"
#include "game/cameras/lookdown_camera.h"
#include "game/actors/player.h"
#include "game/core/game_manager.h"
#include "game/hud/in_game_gui_manager.h"
#include "game/hud/shot_area_button.h"
#include "game/stage/stage_flow_base.h"

namespace {

namespace fs = std::filesystem;

struct FirstCourse {
    engine::World w;
    fs::path dir = fs::temp_directory_path() / ("strike-first-course-" + std::to_string(::getpid()));
    engine::InputScriptPlayer script;
    // `endFlyOver` false leaves the course's opening fly-over up, for a test to end it by touch.
    explicit FirstCourse(uint32_t seed = 0x5eed, bool endFlyOver = true) : w(Config(seed)) {
        w.log().SetCapture(true);
        w.log().SetStderrLevel(engine::LogLevel::None);
        fs::create_directories(dir);
        w.platform().dataDirectory = dir.string() + "/";
        engine::PhysicsSystem::Install(w);
        EXPECT_TRUE(w.LoadSceneNow("Stage100"));
        w.RunFrames(90);  // the fade-in; the pins settle on their spots
        if (!endFlyOver) return;
        // The course's fly-over ends with the player's first touch; then the ready/go start, until
        // the player may aim.
        if (auto* fly = w.FindObjectOfType<game::IntroductionCamera>()) fly->IntroductionEnd();
        WaitToAim();
    }
    void WaitToAim() {
        auto* hud = w.FindObjectOfType<game::InGameGUIManager>();
        for (int i = 0; i < 60 * 8 && hud && !hud->IsAiming(); ++i) Run(1);
    }
    ~FirstCourse() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static engine::WorldConfig Config(uint32_t seed) {
        engine::WorldConfig cfg;
        cfg.seed = seed;
        cfg.fixedClock = true;
        return cfg;
    }
    // A pull of the shot pad's knob by (dx, dy) half pad sizes, held, then released.
    void Pull(float dx, float dy) {
        auto* player = w.FindObjectOfType<game::Player>();
        auto* cam = w.Find("GUICamera")->GetComponent<engine::GuiCamera>();
        auto* pad = w.FindObjectOfType<game::ShotAreaButton>();
        const engine::Vector2 half = pad->HalfSize();
        const engine::Vector2 from = cam->GuiToScreen(player->DefaultShotCursorPos());
        const engine::Vector2 to =
            cam->GuiToScreen(player->DefaultShotCursorPos() + engine::Vector3(dx * half.x, dy * half.y, 0));
        const long f = w.time().frameCount;
        engine::Json ev = engine::Json::array(
            {{{"frame", f + 1}, {"type", "touchDown"}, {"position", {from.x, from.y}}},
             {{"frame", f + 2}, {"type", "touchMove"}, {"position", {to.x, to.y}}},
             {{"frame", f + 14}, {"type", "touchUp"}, {"position", {to.x, to.y}}}});
        std::string error;
        ASSERT_TRUE(script.Load(engine::Json{{"events", ev}}, "pull", error)) << error;
        Run(16);
    }
    // A flick up across the spin pad, through the input script; true when it reached the pad.
    // `taker` names the button under the press when it did not.
    bool FlickSpinPad(game::BallSpinController& pad, std::string* taker = nullptr) {
        auto* cam = w.Find("GUICamera")->GetComponent<engine::GuiCamera>();
        const engine::Vector2 at = cam->GuiToScreen(pad.transform().position());
        const long f = w.time().frameCount;
        engine::Json ev = engine::Json::array(
            {{{"frame", f + 1}, {"type", "touchDown"}, {"position", {at.x, at.y}}},
             {{"frame", f + 3}, {"type", "touchMove"}, {"position", {at.x, at.y + 60}}},
             {{"frame", f + 4}, {"type", "touchUp"}, {"position", {at.x, at.y + 60}}}});
        std::string error;
        EXPECT_TRUE(script.Load(engine::Json{{"events", ev}}, "flick", error)) << error;
        const int before = pad.FlickCount();
        if (taker) {
            auto* b = engine::GuiSystem::Of(w).router().HitTest(cam->ScreenToGui(at));
            *taker = b ? b->gameObject().name : "nothing";
            for (auto* t = b ? b->transform().parent() : nullptr; t; t = t->parent())
                *taker = t->gameObject().name + "/" + *taker;
        }
        Run(5);
        return pad.FlickCount() > before;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            w.input().BeginFrame();
            script.Apply(w, 1.0f / 60);
            w.Step(1.0f / 60);
        }
    }
};

TEST(FirstCourse, APinSlidingUprightOverThePinDeckIsNotDown) {
    FirstCourse c;
    auto pins = c.w.FindObjectsOfType<game::Pin>();
    ASSERT_EQ(pins.size(), 10u);
    // Slid upright along the deck, well past the off-spot distance, a pin stays standing: the
    // deck counts as lane.
    game::Pin* pin = pins.front();
    auto* body = pin->GetComponent<engine::Rigidbody>();
    body->WakeUp();
    c.w.RunFrames(5);  // awake, it touches the deck
    EXPECT_TRUE(pin->IsOnLane());
    body->SetPosition(body->position() + engine::Vector3(0, 0, 0.3f));
    c.w.RunFrames(30);
    EXPECT_GT(glm::length(pin->transform().localPosition()), pin->pinDownFar);
    EXPECT_TRUE(pin->IsAlive());
}

TEST(FirstCourse, TheCoinPaysOnceWhenTheBallFliesThroughIt) {
    FirstCourse c;
    auto* coin = c.w.FindObjectOfType<game::Coin>();
    auto* gm = game::GameManager::Instance(c.w);
    ASSERT_TRUE(coin && gm);
    const int money = gm->PlayerMoney();
    const int pays = coin->coinNum;
    // The ball, out of the hand, dropped through the coin.
    auto* ball = c.w.FindObjectOfType<game::BallSelecter>()->CurrentBall();
    ball->transform().SetParent(nullptr, true);
    ball->Shot({0, 0, 0});
    ball->GetComponent<engine::Rigidbody>()->SetPosition(coin->transform().position() + engine::Vector3(0, 0.6f, 0));
    c.w.RunFrames(40);
    EXPECT_EQ(gm->PlayerMoney(), money + pays);
    EXPECT_EQ(c.w.FindObjectOfType<game::Coin>(), nullptr);
}

TEST(FirstCourse, TheLookDownTourFramesThePinSetUntilItsPinsAreDown) {
    FirstCourse c;
    auto* look = c.w.FindObjectOfType<game::LookdownCamera>(true);
    auto* manager = game::PinManager::Find(c.w);
    ASSERT_TRUE(look && manager);
    ASSERT_EQ(manager->MaxPins(), 1);
    look->SetActive(true);
    c.w.RunFrames(2);
    look->ChangeTarget();
    EXPECT_TRUE(look->IsTargetPins());
    EXPECT_EQ(look->TargetPinsIndex(), 0);
    c.w.RunFor(look->moveTime + 0.1f);
    const engine::Vector3 set = manager->GetPins(0)->transform().position();
    EXPECT_NEAR(look->transform().position().x, set.x, 1e-3);
    EXPECT_NEAR(look->transform().position().z, set.z, 1e-3);
    look->ChangeTarget();  // no further set: back to the whole map
    EXPECT_FALSE(look->IsTargetPins());
    c.w.RunFor(look->moveTime + 0.1f);

    for (auto* p : c.w.FindObjectsOfType<game::Pin>()) p->PinDown();
    look->ChangeTarget();  // every pin down: the whole map stays
    EXPECT_FALSE(look->IsTargetPins());
}

// A new player's first throw: the knob pulled straight down at middle power. On the first course
// it must reach the pins, whatever the throw's spread and the ball's automatic curve do.
TEST(FirstCourse, AStraightMiddlePullReachesThePins) {
    int reached = 0;
    const int seeds = 6;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        FirstCourse c(seed);
        auto* stage = game::StageFlowBase::Instance(c.w);
        ASSERT_TRUE(c.w.FindObjectOfType<game::Player>()->IsWait());
        c.Pull(0, -0.5f);
        for (int i = 0; i < 60 * 25 && !stage->IsResult(); ++i) c.Run(1);
        ASSERT_TRUE(stage->IsResult()) << "seed " << seed;
        reached += stage->PinOneShotCount() > 0;
    }
    EXPECT_EQ(reached, seeds);
}

// The spin pad steers for as long as the ball rolls, through the pin-zoom view too, and shows
// every flick that took; the end of the throw switches it off.
TEST(FirstCourse, TheSpinPadStaysOnWhileTheBallRollsAndShowsEachFlick) {
    FirstCourse c(2);
    auto* stage = game::StageFlowBase::Instance(c.w);
    auto* pad = c.w.FindObjectOfType<game::BallSpinController>(true);
    ASSERT_TRUE(pad && pad->flickFeedback);
    c.Pull(0, -0.5f);
    bool zoomed = false;
    int flicks = 0, took = 0, tookInZoom = 0;
    for (int i = 0; i < 60 * 25 && !stage->IsResult(); ++i) {
        c.Run(1);
        if (!pad->gameObject().activeInHierarchy()) continue;
        zoomed |= stage->CurrentCamera() != nullptr &&
                  stage->CurrentCamera()->gameObject().GetComponent<game::PinZoomCamera>() != nullptr;
        if (i % 40 != 0) continue;
        const int before = pad->FlickCount();
        ++flicks;
        if (!c.FlickSpinPad(*pad)) continue;  // the press did not reach the pad
        ++took;
        EXPECT_EQ(pad->FlickCount(), before + 1);
        EXPECT_GT(pad->flickFeedback->transform().localScale().x, 1.05f);  // the face swells
        tookInZoom += zoomed;
    }
    EXPECT_TRUE(zoomed) << "the pad was off before the pin-zoom view";
    EXPECT_GE(took, 3) << "of " << flicks << " flicks";
    EXPECT_GE(tookInZoom, 1);
    c.Run(120);
    EXPECT_FALSE(pad->gameObject().activeInHierarchy());  // the throw is over
}

// A new player's first pull lands on the fly-over: it only starts the course. Had it thrown,
// the ready/go that follows would have laid its full-screen touch mask over the rolling ball and
// taken every flick for its three seconds. The next pull throws, and the spin pad takes each
// flick from the moment it shows.
TEST(FirstCourse, AFlickReachesTheSpinPadFromTheMomentItShows) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        FirstCourse c(seed, false);
        auto* pad = c.w.FindObjectOfType<game::BallSpinController>(true);
        auto* hud = c.w.FindObjectOfType<game::InGameGUIManager>();
        ASSERT_TRUE(pad && hud);
        c.Pull(0, -0.5f);
        c.WaitToAim();
        ASSERT_TRUE(hud->IsAiming());
        ASSERT_FALSE(pad->gameObject().activeInHierarchy()) << "the first pull threw";
        c.Pull(0, -0.5f);
        for (int i = 0; i < 60 * 3 && !pad->gameObject().activeInHierarchy(); ++i) c.Run(1);
        ASSERT_TRUE(pad->gameObject().activeInHierarchy()) << "the pad never showed";
        // Flicks over the first two seconds of the roll, each five frames after the last ended.
        for (int n = 0; n < 12 && pad->gameObject().activeInHierarchy(); ++n) {
            std::string taker;
            EXPECT_TRUE(c.FlickSpinPad(*pad, &taker))
                << "flick " << n << " at " << c.w.time().time << " s went to " << taker;
            c.Run(5);
        }
    }
}

}  // namespace
