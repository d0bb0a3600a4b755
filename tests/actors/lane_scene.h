#pragma once
// A headless lane: a solid lane tagged "Lane" inside a green ground volume, a pin set at the far
// end, the pin manager and one ball of a kind, on real physics.
#include <string>

#include "actor_test_support.h"
#include "engine/physics/physics_system.h"
#include "game/actors/ball.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"

namespace actortest {

struct LaneScene {
    static constexpr float kPinDistance = 12.0f;  // start point to the head pin
    ActorWorld w;
    game::Ball* ball = nullptr;
    game::PinManager* pins = nullptr;

    // The lane runs from 7 m behind the start point for `laneLength` metres.
    explicit LaneScene(const std::string& kind, uint32_t seed = 7, bool withPins = true,
                       float pinDistance = kPinDistance, float laneLength = 30, float laneWidth = 6,
                       const char* groundType = "Green")
        : w(seed) {
        engine::PhysicsSystem::Install(*w);
        using engine::Json;
        const float mid = laneLength / 2 - 7;
        Json objects = Json::array();
        Json lane = Json::parse(R"({"name": "Lane", "tag": "Lane", "layer": "Ground",
          "components": [{"type": "BoxCollider", "material": "Prefab/Pin/LaneTest"}]})");
        lane["transform"]["position"] = {0, -0.1, mid};
        lane["components"][0]["size"] = {laneWidth, 0.2, laneLength};
        objects.push_back(lane);
        Json green = Json::parse(R"({"name": "Green",
          "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Ground"}]})");
        green["transform"]["position"] = {0, 0.5, mid};
        green["components"][0]["size"] = {laneWidth + 0.2f, 1.2, laneLength};
        green["components"][1]["groundType"] = groundType;
        objects.push_back(green);
        if (withPins)
            objects.push_back({{"template", "Prefab/Pin/PinSet"},
                               {"name", "Pins"},
                               {"transform", {{"position", {0, 0, pinDistance}}}}});
        objects.push_back(Json::parse(R"({"name": "PinManager", "components": [{"type": "PinManager"}]})"));
        objects.push_back({{"name", "Hand"},
                           {"transform", {{"position", {0, 0.4, 0}}}},
                           {"children", {{{"template", "Prefab/Ball/" + kind}}}}});
        EXPECT_TRUE(w->LoadSceneFromJson(Json{{"objects", objects}}, "lane"));
        ball = w->FindObjectOfType<game::Ball>();
        pins = game::PinManager::Find(*w);
        w->Step(1.0f / 60);
        // The pin-hit reports reach the ball, as the scene's event receivers route them.
        w.stage->post = [this](const std::string& n, int c, bool g) {
            w.events.push_back({n, c, g});
            if (n == "pinhitobject" && ball) ball->RecievePinHitObject();
            return true;
        };
    }

    int StandingPins() {
        int n = 0;
        for (auto* p : w->FindObjectsOfType<game::Pin>()) n += p->IsAlive();
        return n;
    }
    // Runs until the ball asks for its score (or the time is up); true when it did.
    bool RunUntilScored(float maxSeconds = 20) {
        int frames = int(maxSeconds * 60);
        for (int i = 0; i < frames && w.stage->scoreResultCalls == 0; ++i) w->Step(1.0f / 60);
        return w.stage->scoreResultCalls > 0;
    }
};

}  // namespace actortest
