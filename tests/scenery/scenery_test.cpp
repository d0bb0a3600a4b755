// The course scripts in small headless scenes on the real physics, tweens and templates.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "game/actors/coin.h"
#include "game/actors/ground.h"
#include "game/actors/map.h"
#include "game/actors/move_island.h"
#include "game/actors/pin.h"
#include "game/actors/player_shadow.h"
#include "game/actors/round_shadow.h"
#include "game/actors/sea_shore.h"
#include "game/actors/uv_scroller.h"
#include "game/core/game_manager.h"

using namespace game;
using engine::Json;

namespace {

// Small stand-ins for the ball and the player: what the shadows and volumes read of them.
class SceneryBall : public BallPort {
  public:
    // Registers PlayEffect under its name, so that a message sent by name can reach the ball.
    static void Reflect(engine::TypeInfo<SceneryBall>& t) {
        t.Method("PlayEffect", &SceneryBall::PlayEffect);
    }
    void Wait() override {}
    void Shot(engine::Vector3) override {}
    void PlayImpactSE() override {}
    void StopWaitShotEnd() override {}
    void AddFirstTorque(engine::Vector3) override {}
    void AddSpinControllerTorque(engine::Vector3) override {}
    game::BallType Type() const override { return game::BallType::Soccer; }
    BallWeightType Weight() const override { return BallWeightType::Middle; }
    // Keeps every call in order instead of the last one only, so a volume that fires twice shows
    // up as a second entry.
    void PlayEffect(int type) { effects.push_back(type); }
    std::vector<int> effects;
};
ENGINE_REGISTER_COMPONENT(SceneryBall);

class SceneryPlayer : public PlayerPort {
  public:
    static void Reflect(engine::TypeInfo<SceneryPlayer>&) {}
    void SetBallSelecter(BallSelecterPort*) override {}
    void StartIdle() override {}
    void StartShot(engine::Vector3) override {}
    void StartShotWait() override {}
    void StartResult(AnimatorResultParam) override {}
    void StartGameClear(AnimatorResultParam) override {}
    AnimatorResultParam GetAnimatorResultParam() const override { return AnimatorResultParam::Idle; }
    bool IsWait() const override { return true; }
};
ENGINE_REGISTER_COMPONENT(SceneryPlayer);

// Capture is switched on before the scene loads, or lines logged during the load would be lost to
// Logged. Physics is installed first as well, so that bodies and colliders find it. The check is
// an EXPECT because ASSERT cannot be used in a function that returns a value.
std::unique_ptr<engine::World> Load(Json objects) {
    auto w = std::make_unique<engine::World>(engine::WorldConfig{});
    w->log().SetCapture(true);
    w->log().SetStderrLevel(engine::LogLevel::None);
    engine::PhysicsSystem::Install(*w);
    EXPECT_TRUE(w->LoadSceneFromJson(Json{{"objects", objects}}, "scenery"));
    return w;
}
// Time is simulated, not measured: at the default step 60 frames are one second however fast the
// machine is, and the frame counts in the tests rest on that.
void Frames(engine::World& w, int frames, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) w.Step(dt);
}
// Compares the whole line, not a part of it, so a message with anything added is not counted.
int Logged(engine::World& w, const std::string& text) {
    int n = 0;
    for (auto& l : w.log().Captured()) n += l.text == text;
    return n;
}
Json Obj(const std::string& name, Json components, Json pos = {0, 0, 0}) {
    return {{"name", name}, {"transform", {{"position", pos}}}, {"components", components}};
}
// Nothing shoots this ball; it starts at rest and gravity alone brings it down into the volume
// under test. Its radius of 0.1 makes it touch a volume slightly before its centre gets there.
Json FallingBall(const std::string& name, Json pos) {
    return {{"name", name},
            {"tag", "Ball"},
            {"layer", "Ball"},
            {"transform", {{"position", pos}}},
            {"components", Json::array({{{"type", "SceneryBall"}},
                                        {{"type", "Rigidbody"}, {"mass", 1}},
                                        {{"type", "SphereCollider"}, {"radius", 0.1}}})}};
}

// The digits are looked for behind "Map" wherever that stands, so CourseMap012b gives 12. Two
// digits, as in Map07, are not enough: the number is 0 and the error is logged once.
TEST(MapNumber, ThreeDigitsAfterTheFirstMap) {
    struct Case {
        const char* name;
        int number;
        bool error;
    } cases[] = {{"Map005", 5, false}, {"Map120", 120, false}, {"CourseMap012b", 12, false},
                 {"MapABC", 0, true},  {"Map07", 0, true},     {"Island", 0, true}};
    for (const Case& c : cases) {
        auto w =
            Load(Json::array({Obj(c.name, Json::array({{{"type", "Map"}, {"ballAutoCurveStartTime", 2}}}))}));
        Map* map = w->FindObjectOfType<Map>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->MapNo(), c.number) << c.name;
        EXPECT_EQ(Logged(*w, "MapNo Error"), c.error ? 1 : 0) << c.name;
        EXPECT_FLOAT_EQ(map->BallAutoCurveStartTime(), 2);
        // The scene does not set this field, so 0.5 is the component's own default.
        EXPECT_FLOAT_EQ(map->BallAutoCurveAddRandomTime(), 0.5f);
    }
}

// The name is fixed because the tests look up "Island" and paths such as "Island/Pins". No
// position is given, and the expected distances count from the origin.
Json Island(Json targets, Json children = Json::array()) {
    return {{"name", "Island"},
            {"components", Json::array({{{"type", "MoveIsland"}, {"moveTargets", targets}}})},
            {"children", children}};
}
// A bare object without components. The island's targets refer to it by name and take over its
// position and its yaw in degrees.
Json WayPoint(const std::string& name, Json pos, float yaw) {
    return {{"name", name}, {"transform", {{"position", pos}, {"rotation", {0, yaw, 0}}}}};
}

TEST(MoveIsland, TravelsTheWayPointsInTurnAndComesBack) {
    auto w = Load(
        Json::array({WayPoint("WP0", {2, 0, 0}, 0), WayPoint("WP1", {2, 0, 3}, 90),
                     Island(Json::array(
                         {{{"position", "WP0"}, {"time", 0.5}, {"easeType", "linear"}},
                          {{"position", "WP1"}, {"time", 0.5}, {"delay", 0.2}, {"easeType", "linear"}}}))}));
    engine::Transform& t = w->Find("Island")->transform();
    auto* island = w->FindObjectOfType<MoveIsland>();
    Frames(*w, 15);  // 0.25 s: half way to WP0
    EXPECT_NEAR(t.position().x, 1.0f, 0.1f);
    // WP0 was reached at 0.5 s and the delay of WP1 lasts until 0.7 s, so at 0.55 s the island
    // stands exactly on WP0.
    Frames(*w, 18);  // 0.55 s: there, heading for WP1 after its delay
    EXPECT_NEAR(glm::length(t.position() - engine::Vector3(2, 0, 0)), 0, 1e-3);
    // The index names the target the island is heading for and moves on at arrival, before the
    // delay has passed.
    EXPECT_EQ(island->IslandIndex(), 1);
    // Out to WP1 (0.2 s wait, 0.5 s travel, turning to face 90) and straight back to WP0.
    float maxZ = 0, yawAtFar = 0;
    // Covers 0.55 s to 1.25 s. The island reaches WP1 at 0.5 + 0.2 + 0.5 = 1.2 s, so the turning
    // point falls inside the loop.
    for (int i = 0; i < 42; ++i) {  // to 1.25 s
        Frames(*w, 1);
        // The yaw is stored in the same frame as the greatest z, so it belongs to the far end and
        // not to the way back.
        if (t.position().z > maxZ) maxZ = t.position().z, yawAtFar = t.eulerAngles().y;
    }
    // The island covers 3 m in 0.5 s, which is 0.1 m a frame, so the highest sample can fall a
    // little short of 3.
    EXPECT_NEAR(maxZ, 3, 0.06);
    EXPECT_NEAR(yawAtFar, 90, 2);
    EXPECT_EQ(island->IslandIndex(), 0);
    // The way back has no delay: it starts at 1.2 s and ends at 1.7 s. At 1.8 s the island is
    // waiting on WP0 for WP1 once more, until 1.9 s.
    Frames(*w, 33);  // 1.8 s
    EXPECT_NEAR(glm::length(t.position() - engine::Vector3(2, 0, 0)), 0, 1e-3);
    EXPECT_EQ(island->IslandIndex(), 1);
}

TEST(MoveIsland, ALoopingWayPointStaysTheOnlyTarget) {
    auto w = Load(Json::array(
        {WayPoint("WP0", {3, 0, 0}, 0), WayPoint("WP1", {0, 0, 5}, 0),
         Island(Json::array(
             {{{"position", "WP0"}, {"time", 0.3}, {"loopType", "pingPong"}, {"easeType", "linear"}},
              {{"position", "WP1"}, {"time", 0.3}}}))}));
    engine::Transform& t = w->Find("Island")->transform();
    float maxZ = 0;
    // 150 frames are 2.5 s, more than eight legs of 0.3 s. Had a finished leg passed the turn to
    // WP1, the z position would have left 0 by then.
    for (int i = 0; i < 150; ++i) {
        Frames(*w, 1);
        maxZ = std::max(maxZ, std::fabs(t.position().z));
    }
    EXPECT_EQ(w->FindObjectOfType<MoveIsland>()->IslandIndex(), 0);
    EXPECT_LT(maxZ, 1e-3f);
    EXPECT_GT(t.position().x, -1e-3f);
    EXPECT_LT(t.position().x, 3 + 1e-3f);
}

// The box is 0.4 high, so a pin at y 0.2 stands with its foot at 0. Inside this namespace the
// function hides the class of the same name, which therefore has to be written game::Pin.
Json Pin(const std::string& name, Json pos) {
    return {{"name", name},
            {"layer", "Pin"},
            {"transform", {{"position", pos}}},
            {"components", Json::array({{{"type", "Rigidbody"}, {"isKinematic", true}, {"mass", 1.5}},
                                        {{"type", "BoxCollider"}, {"size", {0.12, 0.4, 0.12}}}})}};
}

TEST(MoveSphere, PinsRideKinematicUntilTheBallEntersThenTheIslandStops) {
    // The 10 m take 20 s, so the island moves at 0.5 m/s: enough to pass 0.1 m in the first 20
    // frames, and slow enough to be still under the ball when it arrives.
    Json island = Island(
        Json::array({{{"position", "WP0"}, {"time", 20}, {"easeType", "linear"}}}),
        Json::array(
            {{{"name", "Pins"},
              {"children", Json::array({Pin("Pin1", {0, 0.2, 0}), Pin("Pin2", {0.3, 0.2, 0})})}},
             {{"name", "Sphere"},
              {"layer", "Trigger"},
              {"components",
               Json::array(
                   {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.5}},
                    {{"type", "MoveSphere"}, {"childPins", {"Island/Pins"}}, {"parent", "Island"}}})}}}));
    auto w = Load(Json::array({WayPoint("WP0", {10, 0, 0}, 0), island, FallingBall("Ball", {0, 8, 0})}));
    auto* pin1 = w->Find("Island/Pins/Pin1")->GetComponent<engine::Rigidbody>();
    auto* pin2 = w->Find("Island/Pins/Pin2")->GetComponent<engine::Rigidbody>();
    engine::Transform& t = w->Find("Island")->transform();
    Frames(*w, 20);
    EXPECT_TRUE(pin1->isKinematic && pin2->isKinematic);
    EXPECT_GT(t.position().x, 0.1f);  // moving, pins carried along
    // Pin1 sits at x 0 within the island, so its world x equals the island's for as long as it is
    // carried.
    EXPECT_NEAR(pin1->transform().position().x, t.position().x, 1e-3);
    // Stops in the frame in which the message appears, so the position read below is the one at
    // the stop. The ball has about 6.4 m to fall before it touches the trigger, roughly 70 frames
    // at normal gravity; 120 is the limit.
    for (int i = 0; i < 120 && Logged(*w, "PinsKinematic : false") == 0; ++i) Frames(*w, 1);
    ASSERT_EQ(Logged(*w, "PinsKinematic : false"), 1);
    EXPECT_FALSE(pin1->isKinematic || pin2->isKinematic);
    const engine::Vector3 stopped = t.position();
    Frames(*w, 30);
    // Exact equality is meant: at 0.5 m/s a running island would have gone 0.25 m in these 30
    // frames.
    EXPECT_EQ(t.position(), stopped);  // paused under the ball
    // A second ball into the already paused island frees the pins again, harmlessly.
    ASSERT_TRUE(w->LoadSceneFromJson(
        Json{{"objects", Json::array({FallingBall("Ball2", {stopped.x, 6, 0})})}}, "second ball", true));
    // Waits for the second message, as the count includes the one from the first ball.
    for (int i = 0; i < 120 && Logged(*w, "PinsKinematic : false") < 2; ++i) Frames(*w, 1);
    EXPECT_EQ(Logged(*w, "PinsKinematic : false"), 2);
    EXPECT_EQ(t.position(), stopped);
    // The island-start event resumes it.
    w->SendMessage(*w->Find("Island"), "Resume");
    Frames(*w, 10);
    EXPECT_GT(t.position().x, stopped.x);
}

// The tests rely on this template's top lying at y 0 and its edge 2 m from the centre.
Json Slab() {
    return {{"template", "Prefab/Map/IslandGreen"}, {"transform", {{"position", {0, 0, 0}}}}};
}

TEST(Shadows, LieOnTheGroundAndHideOverAGap) {
    Json playerChildren = Json::array(
        {{{"name", "man"},
          {"children", Json::array({{{"name", "kosi"}, {"transform", {{"position", {0, 0.8, 0}}}}}})}}});
    auto w = Load(Json::array({Slab(),
                               {{"template", "Prefab/Map/BallShadow"}},
                               {{"template", "Prefab/Map/PlayerShadow"}},
                               Obj("Ball", Json::array({{{"type", "SceneryBall"}}}), {0.5, 0.6, 0.5}),
                               {{"name", "Player"},
                                {"components", Json::array({{{"type", "SceneryPlayer"}}})},
                                {"children", playerChildren}}}));
    auto* round = w->FindObjectOfType<RoundShadow>();
    auto* blob = w->FindObjectOfType<PlayerShadow>();
    auto* ball = w->FindObjectOfType<SceneryBall>();
    auto* player = w->FindObjectOfType<SceneryPlayer>();
    // Without a ball the shadow has nothing to follow and must stay hidden; these frames run
    // before any parent is set.
    Frames(*w, 2);
    EXPECT_FALSE(round->IsShown());  // no ball yet
    round->SetParentBall(ball);
    blob->SetParentPlayer(player);
    Frames(*w, 1);
    EXPECT_TRUE(round->IsShown());
    EXPECT_TRUE(blob->IsShown());
    // The shadow takes x and z from the ball but its height from the ground: the ball is at y 0.6,
    // the shadow at 0.
    EXPECT_NEAR(glm::length(round->transform().position() - engine::Vector3(0.5, 0, 0.5)), 0, 1e-3);
    EXPECT_NEAR(blob->transform().position().y, 0, 1e-3);
    // Out over the sea, beyond the slab's edge (2 m).
    ball->transform().SetPosition({3, 0.6, 0});
    player->transform().SetPosition({-3, 0, 0});
    Frames(*w, 1);
    EXPECT_FALSE(round->IsShown());
    EXPECT_FALSE(blob->IsShown());
    // The hip is where the player shadow casts from: hip over the slab, player root over the gap.
    player->transform().SetPosition({1.5, 0, 0});
    // The hip is placed after the player, because moving the player carries it along. With the
    // player at x 1.5 and the hip at -1.5, the shadow's x shows which of the two it follows.
    w->Find("Player/man/kosi")->transform().SetPosition({-1.5, 0.8, 0});
    Frames(*w, 1);
    EXPECT_TRUE(blob->IsShown());
    EXPECT_NEAR(blob->transform().position().x, -1.5, 1e-3);
    // Both lines belong to a lookup that found nothing; with the ball and the full model present
    // neither may appear.
    EXPECT_EQ(Logged(*w, "no obj1") + Logged(*w, "no body"), 0);
}

TEST(Shadows, APlayerWithoutAModelCastsFromItsOwnPosition) {
    auto w = Load(Json::array({Slab(),
                               {{"template", "Prefab/Map/PlayerShadow"}},
                               Obj("Player", Json::array({{{"type", "SceneryPlayer"}}}), {1, 0, 1})}));
    Frames(*w, 1);
    w->FindObjectOfType<PlayerShadow>()->SetParentPlayer(w->FindObjectOfType<SceneryPlayer>());
    Frames(*w, 3);
    // Three frames have run with the player set, so a count of 1 also shows that the message is
    // not repeated in each frame.
    EXPECT_EQ(Logged(*w, "no obj1"), 1);
    EXPECT_NEAR(w->FindObjectOfType<PlayerShadow>()->transform().position().x, 1, 1e-3);
}

TEST(UVScroller, StepsOnePhysicsStepAtATime) {
    auto w = Load(Json::array(
        {Obj("Water", Json::array({{{"type", "MeshFilter"}, {"mesh", "Builtin/Plane"}},
                                   {{"type", "MeshRenderer"}, {"materials", {"Prefab/Map/Materials/Water"}}},
                                   {{"type", "UVScroller"}, {"scrollFrameU", 4}, {"scrollFrameV", 0}}}))}));
    auto* mr = w->Find("Water")->GetComponent<engine::MeshRenderer>();
    // With scrollFrameU 4 each step adds a quarter. The first step still shows 0, and 1 is shown
    // as a step of its own before the offset starts again at 0, which makes a round five steps
    // long. A frame count of 0 leaves that axis at rest.
    const float expect[] = {0, 0.25f, 0.5f, 0.75f, 1, 0, 0.25f};
    for (float e : expect) {
        Frames(*w, 1, w->time().fixedDeltaTime);  // one physics step per frame
        EXPECT_FLOAT_EQ(mr->material().mainTextureOffset.x, e);
        EXPECT_FLOAT_EQ(mr->material().mainTextureOffset.y, 0);
    }
}

TEST(Coin, IsTakenOnce) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("strike-scenery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto w = std::make_unique<engine::World>(engine::WorldConfig{});
    w->log().SetCapture(true);
    w->log().SetStderrLevel(engine::LogLevel::None);
    // Load offers no place for this, so the world is built by hand here. The path has to be set
    // before the scene brings in the GameManager, so that it finds the scratch folder from the
    // start.
    w->platform().dataDirectory = dir.string() + "/";
    ASSERT_TRUE(w->LoadSceneFromJson(
        Json{{"objects", Json::array({Obj("GameManager", Json::array({{{"type", "GameManager"}}})),
                                      {{"template", "Prefab/Map/Coin"},
                                       {"components", Json::array({{{"type", "Coin"}, {"coinNum", 7}}})}}})}},
        "coin"));
    Frames(*w, 30);
    auto* gm = GameManager::Instance(*w);
    auto* coin = w->FindObjectOfType<Coin>();
    ASSERT_TRUE(gm && coin);
    EXPECT_NE(coin->transform().localEulerAngles().y, 0);  // turning
    const int before = gm->PlayerMoney();
    w->SendMessage(coin->gameObject(), "GetCoin");
    // No frame runs between the two messages, so the coin object is still there to receive the
    // second. It must add nothing: the money rises by 7, not by 14.
    w->SendMessage(coin->gameObject(), "GetCoin");
    EXPECT_EQ(gm->PlayerMoney(), before + 7);
    // The coin may stay until the frame ends, so one step is needed before it can be found
    // missing.
    Frames(*w, 1);
    EXPECT_EQ(w->FindObjectOfType<Coin>(), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(Ground, TheBallEnteringAVolumePlaysItsEffect) {
    struct Case {
        const char* piece;
        int effect;  // -1: none
    } cases[] = {{"IslandGreen", 1}, {"IslandFairway", 1}, {"IslandRough", 3}, {"IslandBunker", 2},
                 {"IslandRock", -1}, {"IslandWood", -1},   {"IslandStone", -1}};
    for (const Case& c : cases) {
        auto w = Load(Json::array(
            {{{"template", std::string("Prefab/Map/") + c.piece}}, FallingBall("Ball", {0, 1.5, 0})}));
        // A fall from 1.5 m takes a little over half a second, which leaves the rest of the second
        // to catch an effect that would repeat while the ball bounces or lies still.
        Frames(*w, 60);
        auto* ball = w->FindObjectOfType<SceneryBall>();
        if (c.effect < 0) {
            EXPECT_TRUE(ball->effects.empty()) << c.piece;
        } else {
            // ASSERT guards the access to the first entry below, and the size of 1 rules out a
            // second effect for the same landing.
            ASSERT_EQ(ball->effects.size(), 1u) << c.piece;
            EXPECT_EQ(ball->effects[0], c.effect) << c.piece;
        }
    }
}

TEST(Ground, WaterSplashesUnlessTheBallIsInAHole) {
    auto sea = Load(Json::array({{{"template", "Prefab/Map/Water"}}, FallingBall("Ball", {0, 1, 0})}));
    Frames(*sea, 60);
    // Compares the whole list, so the splash, type 0, has to come exactly once.
    EXPECT_EQ(sea->FindObjectOfType<SceneryBall>()->effects, std::vector<int>{0});
    auto hole =
        Load(Json::array({{{"template", "Prefab/Map/Hole"}, {"transform", {{"position", {0, -0.3, 0}}}}},
                          {{"template", "Prefab/Map/Water"}, {"transform", {{"position", {0, -0.6, 0}}}}},
                          FallingBall("Ball", {0, 0.6, 0})}));
    // The hole is at y -0.3 and the water at -0.6, so the falling ball meets the hole first. It is
    // already inside when it gets to the water, and no splash may follow.
    Frames(*hole, 60);
    EXPECT_TRUE(hole->FindObjectOfType<SceneryBall>()->effects.empty());
}

// The sea measures its shore from the islands' colliders at the water's height: nothing inside
// an island's footprint, the true distance beside it, open sea past the range, and the picture
// follows an island that moved. Balls (dynamic bodies) are no shore.
TEST(SeaShore, MeasuresTheDistanceToTheIslandsAndFollowsAMovedOne) {
    auto w = Load(Json::array({{{"template", "Prefab/Map/Water"}, {"transform", {{"position", {0, -0.4, 0}}}}},
                               {{"template", "Prefab/Map/IslandGreen"}, {"name", "Isle"}},
                               FallingBall("Ball", {10, 1, 10})}));
    auto* sea = w->FindObjectOfType<SeaShore>();
    ASSERT_TRUE(sea);
    // Called directly, so the mask is measured with no frame stepped and the ball still where the
    // scene put it.
    sea->Refresh();
    // ASSERT, because every distance below assumes the island as the only shore.
    ASSERT_EQ(sea->Shapes().size(), 1u);  // the island's box, not the ball
    ASSERT_TRUE(sea->Mask());
    // The size of one mask cell in metres. The distances are stored per cell, so a reading may be
    // off by about that much.
    const float texel = 1.0f / sea->texelsPerMetre;
    struct Case {
        // The island reaches 2 m from its centre on each side: (3, 0) is 1 m off, (0, -4.5) is 2.5
        // m off, and (3, 3) is measured to the corner, giving the root of 2. At (9, 0) the true 7
        // m are past the range, so the range itself is read.
        float x, z, metres;
    } cases[] = {{0, 0, 0}, {1.5f, -1.5f, 0}, {3, 0, 1}, {0, -4.5f, 2.5f}, {2 + 1, 2 + 1, std::sqrt(2.0f)},
                 {9, 0, sea->range}};
    for (const auto& c : cases)
        EXPECT_NEAR(sea->BakedDistance(c.x, c.z), c.metres, texel + 0.02f) << c.x << ", " << c.z;
    // The material has to hold the very mask that was baked, or the water would be drawn with
    // another shore than the one measured here.
    EXPECT_EQ(sea->GetComponent<engine::MeshRenderer>()->material().shoreTexture, sea->Mask());

    w->Find("Isle")->transform().SetPosition({3, 0, 0});
    // The move alone does not update the mask at this point, as no frame has run. The island now
    // spans x 1 to 5, so -3 is 4 m from its edge and 3 lies inside.
    sea->Refresh();
    EXPECT_NEAR(sea->BakedDistance(3, 0), 0, texel);
    EXPECT_NEAR(sea->BakedDistance(-3, 0), 4, texel + 0.02f);
}

}  // namespace

namespace {

TEST(MoveSphere, FreesARealPinSetThroughThePinManager) {
    Json island = Island(
        Json::array({{{"position", "WP0"}, {"time", 30}, {"easeType", "linear"}}}),
        Json::array(
            {{{"template", "Prefab/Pin/PinSet"}, {"name", "Pins"}},
             {{"name", "Sphere"},
              {"layer", "Trigger"},
              {"components",
               Json::array(
                   {{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 2.5}},
                    {{"type", "MoveSphere"}, {"childPins", {"Island/Pins"}}, {"parent", "Island"}}})}}}));
    auto w =
        Load(Json::array({WayPoint("WP0", {6, 0, 0}, 0),
                          {{"name", "PinManager"}, {"components", Json::array({{{"type", "PinManager"}}})}},
                          island,
                          FallingBall("Ball", {0, 9, 0})}));
    auto pins = w->FindObjectsOfType<game::Pin>();
    // The loops below would pass on an empty list, so the number of pins is made sure of first.
    ASSERT_EQ(pins.size(), 10u);
    // The stage's island-start event at the opening: the island runs with its pins carried.
    w->SendMessage(*w->Find("Island"), "Resume");
    Frames(*w, 20);
    for (game::Pin* p : pins) EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->isKinematic);
    // The trigger's radius is 2.5, so the ball dropped from 9 m touches it after about 6.4 m, near
    // frame 70. The limit of 150 frames only ends the wait if the message never comes.
    for (int i = 0; i < 150 && Logged(*w, "PinsKinematic : false") == 0; ++i) Frames(*w, 1);
    ASSERT_EQ(Logged(*w, "PinsKinematic : false"), 1);
    for (game::Pin* p : pins) EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->isKinematic);
    // The island-start event makes them ride again.
    w->SendMessage(*w->Find("Island"), "Resume");
    // Read without another frame, so the message itself must make the pins kinematic at once; left
    // dynamic for a step they could already fall or be left behind.
    for (game::Pin* p : pins) EXPECT_TRUE(p->GetComponent<engine::Rigidbody>()->isKinematic);
}

}  // namespace
