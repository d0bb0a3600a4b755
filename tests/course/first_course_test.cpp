// The first course loaded as the game opens it, in process: what its scene data must give the
// actors and cameras (the pin deck counts as lane, the coin pays when the ball flies through it,
// the look-down tour frames the pin set while it has standing pins).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/actors/ball.h"
#include "game/actors/ball_selecter.h"
#include "game/actors/coin.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/cameras/lookdown_camera.h"
#include "game/core/game_manager.h"

namespace {

namespace fs = std::filesystem;

struct FirstCourse {
    engine::World w;
    fs::path dir = fs::temp_directory_path() / ("strike-first-course-" + std::to_string(::getpid()));
    FirstCourse() {
        w.log().SetCapture(true);
        w.log().SetStderrLevel(engine::LogLevel::None);
        fs::create_directories(dir);
        w.platform().dataDirectory = dir.string() + "/";
        engine::PhysicsSystem::Install(w);
        EXPECT_TRUE(w.LoadSceneNow("Stage100"));
        w.RunFrames(90);  // the fade-in; the pins settle on their spots
    }
    ~FirstCourse() {
        std::error_code ec;
        fs::remove_all(dir, ec);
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

}  // namespace
