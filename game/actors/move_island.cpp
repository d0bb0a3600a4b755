/*
 * Moves an object through a list of way points by tweens. Start launches the first leg; each
 * finished position tween calls MoveCompleteHandler by name, which steps the index and launches
 * the next leg, wrapping from the last to the first. Pause and Resume act on the object's tweens
 * and leave the index alone.
 */
#include "game/actors/move_island.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "game/actors/pin_manager.h"

namespace game {

void MoveIsland::MoveInfo::Reflect(engine::RecordInfo<MoveInfo>& r) {
    r.Field("position", &MoveInfo::position);
    r.Field("time", &MoveInfo::time);
    r.Field("delay", &MoveInfo::delay);
    r.Field("loopType", &MoveInfo::loopType);
    r.Field("easeType", &MoveInfo::easeType);
}

void MoveIsland::Reflect(engine::TypeInfo<MoveIsland>& t) {
    t.Field("moveTargets", &MoveIsland::moveTargets);
    t.Method("MoveCompleteHandler", &MoveIsland::MoveCompleteHandler);
    t.Method("Pause", &MoveIsland::Pause);
    t.Method("Resume", &MoveIsland::Resume);
}

void MoveIsland::Start() {
    mIslandIndex = 0;
    if (!moveTargets.empty()) MoveTo(0);
}

void MoveIsland::MoveTo(int index) {
    const MoveInfo& m = moveTargets[size_t(index)];
    if (!m.position) {
        world().log().Errorf("MoveIsland '{}': way point {} has no position", gameObject().name, index);
        return;
    }
    auto& tw = engine::TweenService::Of(world());
    engine::TweenParams p;
    p.time = m.time;
    p.delay = m.delay;
    p.loop = m.loopType;
    p.ease = m.easeType;
    // Copied before onComplete is set, so the move alone reports its end and the index steps once
    // per leg, not twice.
    engine::TweenParams rot = p;
    p.onComplete = "MoveCompleteHandler";
    tw.MoveTo(gameObject(), m.position->position(), p);
    tw.RotateTo(gameObject(), m.position->eulerAngles(), rot);
}

void MoveIsland::MoveCompleteHandler() {
    if (moveTargets.empty()) return;
    if (moveTargets[size_t(mIslandIndex)].loopType != engine::LoopType::None) return;  // repeats by itself
    // With three way points the index runs 0, 1, 2, 0; with a single one, (0 + 1) % 1 = 0 starts
    // the same leg again.
    mIslandIndex = (mIslandIndex + 1) % int(moveTargets.size());
    MoveTo(mIslandIndex);
}

void MoveIsland::Pause() {
    engine::TweenService::Of(world()).Pause(gameObject());
}

void MoveIsland::Resume() {
    engine::TweenService::Of(world()).Resume(gameObject());
    if (auto* pins = world().FindObjectOfType<PinManager>()) pins->SetKinematicAllPins(true);
}

ENGINE_REGISTER_COMPONENT(MoveIsland);

}  // namespace game
