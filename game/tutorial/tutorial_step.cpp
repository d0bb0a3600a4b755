/*
 * Supplies the timing and cursor movement that the demonstration steps build on. Start runs the
 * set-up once, and each Update then calls Step, where a derived step reads the current segment and
 * calls AdvanceSegment. noCount and timeCount hold the place in the looping segment list, so the
 * cursor position and the segment factor agree only until AdvanceSegment changes them.
 */
#include "game/tutorial/tutorial_step.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/actors/actor_hub.h"
#include "game/actors/player.h"
#include "game/stage/stage_flow_base.h"
#include "game/tutorial/full_screen_touch.h"
#include "game/ui/auto_text_setter.h"

namespace game {

void MovePoint::Reflect(engine::RecordInfo<MovePoint>& r) {
    r.Field("moveTime", &MovePoint::moveTime);
    r.Field("beforePoint", &MovePoint::beforePoint);
    r.Field("afterPoint", &MovePoint::afterPoint);
}

void TutorialStep::Reflect(engine::TypeInfo<TutorialStep>& t) {
    t.Field("vanishiObj", &TutorialStep::vanishiObj);
    t.Field("text", &TutorialStep::text);
    t.Field("subMask", &TutorialStep::subMask);
    t.Field("mainMask", &TutorialStep::mainMask);
    t.Field("cursor", &TutorialStep::cursor);
    t.Field("movePoint", &TutorialStep::movePoint);
    // The sequencer sends "End" as a string, so this name has to match the one in CloseWindow.
    t.Method("End", &TutorialStep::End);
    t.Method("TouchToNext", &TutorialStep::TouchToNext);
}

// The window's first showing starts the component: that is the step's set-up.
void TutorialStep::Start() {
    const int needed = SegmentsNeeded();
    if (int(movePoint.size()) < needed)
        world().log().Errorf("{}: {} movePoint segments, its demonstration needs {}; running those it has",
                             StepName(), movePoint.size(), needed);
    SetUp();
    mSetUp = true;
}

void TutorialStep::Update() {
    const bool first = mFirstFrame;
    mFirstFrame = false;
    Step(first);
}

void TutorialStep::TouchToNext() {
    if (!text) return;
    text->NextPage();
    // Both masks start their wait again with the new page.
    if (subMask) subMask->ResetWaitCount();
    if (mainMask) mainMask->ResetWaitCount();
    if (text->IsLasPage() && subMask) subMask->gameObject().SetActive(false);
}

void TutorialStep::ShowVanishObjects(bool shown) {
    for (auto& obj : vanishiObj)
        if (obj) obj->SetActive(shown);
}

// The time is tested before this frame's delta is added. With moveTime 1 and frames of 0.4, three
// calls bring timeCount to 1.2 and the fourth ends the segment, so a step that moves its cursor
// first shows the end point before the switch. The extra 0.2 is dropped, and the last segment
// wraps to 0.
int TutorialStep::AdvanceSegment() {
    if (movePoint.empty()) return -1;
    if (noCount >= int(movePoint.size())) noCount = 0;
    if (timeCount >= movePoint[noCount].moveTime) {
        const int ended = noCount;
        noCount = (noCount + 1) % int(movePoint.size());
        timeCount = 0;
        return ended;
    }
    timeCount += world().time().deltaTime;
    return -1;
}

float TutorialStep::SegmentFactor() const {
    if (movePoint.empty() || noCount >= int(movePoint.size())) return 0;
    const float time = movePoint[noCount].moveTime;
    // timeCount can pass moveTime, hence the clamp; a segment with no duration counts as complete
    // instead of dividing by zero.
    return time > 0 ? engine::mathf::Clamp01(timeCount / time) : 1.0f;
}

float TutorialStep::MoveCursorX() {
    return MoveCursorAxis(0);
}

void TutorialStep::MoveCursorY() {
    MoveCursorAxis(1);
}

// Changes one axis and leaves the others alone: from 0 to 100 at factor 0.25 the cursor lands on
// 25. The direction is measured from where the cursor was, so a jump to the start of another
// segment counts as movement too.
float TutorialStep::MoveCursorAxis(int axis) {
    if (!cursor || movePoint.empty() || noCount >= int(movePoint.size())) return 0;
    const MovePoint& seg = movePoint[noCount];
    if (!seg.beforePoint || !seg.afterPoint) return 0;
    auto& tr = cursor->transform();
    engine::Vector3 p = tr.localPosition();
    const float before = p[axis];
    p[axis] = engine::mathf::Lerp(seg.beforePoint->localPosition()[axis], seg.afterPoint->localPosition()[axis],
                                  SegmentFactor());
    tr.SetLocalPosition(p);
    return p[axis] > before ? 1.0f : p[axis] < before ? -1.0f : 0.0f;
}

StageFlowBase* TutorialStep::Stage() const {
    return hub::Stage(world());
}

Player* TutorialStep::StagePlayer() const {
    auto* stage = Stage();
    // Null when there is no stage or its player is of another type, so callers check the result.
    return stage ? dynamic_cast<Player*>(stage->Player()) : nullptr;
}

std::string TutorialStep::StepName() const {
    // typeid(*this) yields the derived step's type, so the log names the actual lesson rather than
    // the base.
    const auto* info = engine::TypeRegistry::Instance().Find(std::type_index(typeid(*this)));
    return (info ? info->name : std::string("TutorialStep")) + " '" + gameObject().name + "'";
}

}  // namespace game

using namespace game;
ENGINE_REGISTER_COMPONENT(Tutorial);
ENGINE_REGISTER_COMPONENT(TutorialStart);
ENGINE_REGISTER_COMPONENT(TutorialStart2);
ENGINE_REGISTER_COMPONENT(TutorialBallSelect);
ENGINE_REGISTER_COMPONENT(TutorialBallSelect1);
ENGINE_REGISTER_COMPONENT(TutorialBallSelect2);
ENGINE_REGISTER_COMPONENT(TutorialPinZoom);
