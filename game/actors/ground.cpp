/*
 * Reacts to balls entering and leaving a ground volume. Hole volumes keep a list of the balls
 * inside them and play nothing; the other kinds map their type to an effect and message the ball
 * to play it. Water also picks a splash sound, and first consults the hole volumes' lists, so
 * those lists must stay current through both enter and exit.
 */
#include "game/actors/ground.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/actors/ball.h"
#include "game/actors/map_singletons.h"
#include "game/sound/sound_manager.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void Ground::Reflect(engine::TypeInfo<Ground>& t) {
    t.Field("parent", &Ground::parent);
    t.Field("groundType", &Ground::type);  // "type" names the component in scene files
    t.Field("rollingDrag", &Ground::rollingDrag);
}

// Used by RollingDrag when the volume's own rollingDrag is negative; an explicit 0 is kept as no
// extra drag.
float Ground::RollingDragOf(Type type) {
    switch (type) {
        case Type::Green:
            return 0.35f;
        case Type::Fairway:
            return 0.15f;
        case Type::Rough:
            return 1.0f;
        case Type::Bunker:
            return 2.0f;
        case Type::Rock:
            return 0.3f;
        case Type::Stone:
            return 0.1f;
        default:  // the wooden lane and deck, water and holes
            return 0.0f;
    }
}

Ground::Effect Ground::EffectOf(Type type) {
    switch (type) {
        case Type::Green:
        case Type::Fairway:
            return Effect::SandDust;
        case Type::Rough:
            return Effect::Reef;
        case Type::Bunker:
            return Effect::Bunker;
        case Type::Water:
            return Effect::Splash;
        default:
            return Effect::None;
    }
}

bool Ground::IsHoleVolume() const {
    // The tag lets a volume of another type act as a hole; it then plays no ground effect.
    return type == Type::Hole || const_cast<Ground*>(this)->gameObject().CompareTag("Hole");
}

bool Ground::IsBallInHole(engine::World& world, const engine::GameObject& ball) {
    // Searches every Ground in the world, because the water volume asking does not know which hole
    // the ball is in.
    for (Ground* g : world.FindObjectsOfType<Ground>()) {
        if (!g->IsHoleVolume()) continue;
        for (auto& r : g->mBallsInside)
            if (r.get() == &ball) return true;
    }
    return false;
}

void Ground::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    auto& w = world();
    if (IsHoleVolume()) {
        mBallsInside.emplace_back(&ball);
        return;
    }
    const Effect effect = EffectOf(type);
    if (effect == Effect::None) return;
    if (type == Type::Water) {
        // A ball dropping into a hole makes no splash.
        auto* real = ball.GetComponent<Ball>();
        // Either sign is enough: the ball's own hole flag or a hole volume's list. The second also
        // covers an object tagged "Ball" that has no Ball component.
        if ((real && real->IsHitHole()) || IsBallInHole(w, ball)) return;
        BallWeightType weight = BallWeightType::Middle;
        if (auto* stage = FindSingleton<StageFlowBase>(w)) weight = stage->BallWeight();
        // Indexed by the weight's number, so the order must match BallWeightType. Without a stage
        // flow the middle sound plays.
        static const char* sounds[] = {"WaterLight", "WaterMiddle", "WaterHeavy"};
        if (auto* s = FindSingleton<SoundManager>(w)) s->PlaySE(sounds[int(weight)]);
    }
    // The effect travels as its number, a position in the ball's effect list: Bunker is sent as 2.
    w.SendMessage(ball, "PlayEffect", int(effect));
}

void Ground::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* go = &other.gameObject();
    // Also drops references that have become null, so balls destroyed inside the volume don't pile
    // up.
    mBallsInside.erase(
        std::remove_if(mBallsInside.begin(), mBallsInside.end(),
                       [go](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == go; }),
        mBallsInside.end());
}

ENGINE_REGISTER_COMPONENT(Ground);

}  // namespace game
