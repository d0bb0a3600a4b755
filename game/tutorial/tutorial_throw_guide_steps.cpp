/*
 * Plays three looping demonstrations on the stage's player and its aim guide. Each takes the guide
 * from the player on its first frame and keeps the reference, so End can hide it again. The
 * direction and power lessons pose everything from the current segment and call AdvanceSegment
 * last, which keeps cursor and guide in step. The throw lesson works the other way round: it
 * advances first and acts on the segment that has just ended.
 */
#include "game/tutorial/tutorial_throw_guide_steps.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/actors/player.h"
#include "game/tutorial/attention_object.h"

namespace game {

// ---- direction ---------------------------------------------------------------------------------

void TutorialThrowDirect::Reflect(engine::TypeInfo<TutorialThrowDirect>& t) {
    t.Inherit<TutorialStep>();
    t.Field("shotPar", &TutorialThrowDirect::shotPar);
}

// Each segment starts at the angle where the one before ended, so the turn has no jumps. With
// shotAngle 60 the yaw goes 0 to 30, 30 to -30, then -30 to 0; halfway through segment 1 it is 0.
// Further segments hold 0.
float TutorialThrowDirect::TurnAngle(int no, float t, float shotAngle) {
    const float half = shotAngle / 2;
    switch (no) {
        case 0: return engine::mathf::Lerp(0, half, t);
        case 1: return engine::mathf::Lerp(half, -half, t);
        case 2: return engine::mathf::Lerp(-half, 0, t);
        default: return 0;
    }
}

void TutorialThrowDirect::Step(bool first) {
    MoveCursorX();
    Player* player = StagePlayer();
    if (first && player) {
        shotGuide = engine::Ref<engine::GameObject>(player->ShotGuide());
        player->CalcShotGuideScale(shotPar);
        player->CalcShotGuideColor(shotPar);
        if (shotGuide) shotGuide->SetActive(true);
    }
    // Uses the same segment and factor as MoveCursorX above, so it has to come before
    // AdvanceSegment.
    if (player) player->TutorialRotation(TurnAngle(noCount, SegmentFactor(), player->ShotAngle()));
    AdvanceSegment();
}

void TutorialThrowDirect::End() {
    if (shotGuide) shotGuide->SetActive(false);
    // The window can close in mid-turn, so the yaw is put back to 0.
    if (Player* player = StagePlayer()) player->TutorialRotation(0);
    ShowVanishObjects(true);
}

// ---- power -------------------------------------------------------------------------------------

void TutorialThrowPower::Step(bool first) {
    MoveCursorY();
    Player* player = StagePlayer();
    if (first && player) shotGuide = engine::Ref<engine::GameObject>(player->ShotGuide());
    // Segment 0 keeps the guide hidden while the cursor moves; segments after 1 leave the guide as
    // segment 1 left it.
    if (noCount == 0) {
        if (shotGuide) shotGuide->SetActive(false);
        mShownPower = 0;
    } else if (noCount == 1 && !movePoint.empty()) {
        // Grows from half power at the segment's start to full power at its end.
        const float time = movePoint[1].moveTime;
        // With a moveTime of 2 the power is 0.5 at timeCount 0, 0.75 at 1 and 1 at 2. The clamp
        // covers the frame in which timeCount has passed moveTime.
        mShownPower = time > 0 ? engine::mathf::Clamp01((timeCount + time) / (2 * time)) : 1.0f;
        if (shotGuide) shotGuide->SetActive(true);
        if (player) {
            player->CalcShotGuideScale(mShownPower);
            player->CalcShotGuideColor(mShownPower);
        }
    }
    AdvanceSegment();
}

void TutorialThrowPower::End() {
    if (shotGuide) shotGuide->SetActive(false);
    ShowVanishObjects(true);
}

// ---- throw -------------------------------------------------------------------------------------

void TutorialThrowShot::Reflect(engine::TypeInfo<TutorialThrowShot>& t) {
    t.Inherit<TutorialStep>();
    t.Field("shotPar", &TutorialThrowShot::shotPar);
    t.Field("shotArea", &TutorialThrowShot::shotArea);
    t.Field("attentionObject", &TutorialThrowShot::attentionObject);
}

void TutorialThrowShot::Step(bool first) {
    Player* player = StagePlayer();
    if (first && player) {
        playerAnimator = engine::Ref<engine::Animator>(player->Animator());
        shotGuide = engine::Ref<engine::GameObject>(player->ShotGuide());
        player->CalcShotGuideScale(shotPar);
        player->CalcShotGuideColor(shotPar);
        if (shotGuide) shotGuide->SetActive(true);
    }
    const int ended = AdvanceSegment();
    // noCount already points at the next segment here, so 0 means the loop has wrapped. With only
    // three segments the end of segment 2 would be that wrap, and the pose would not be set up
    // again.
    if (ended < 0 || noCount == 0) return;  // the wrap back to the start does nothing more
    if (ended == 0) {
        if (attentionObject) attentionObject->ReStart();
    } else if (ended == 1) {
        if (shotGuide) shotGuide->SetActive(false);
        if (shotArea) shotArea->SetActive(false);
        if (cursor) cursor->SetActive(false);
        // The guide, throw area and cursor are hidden before the throw animation is triggered, and
        // stay hidden for all of segment 2.
        if (playerAnimator) playerAnimator->SetBool("IsShot", true);
    } else if (ended == 2) {
        if (playerAnimator) {
            // The flag is cleared before the idle state is played, then everything hidden for the
            // throw is shown again.
            playerAnimator->SetBool("IsShot", false);
            playerAnimator->Play("Idle");
        }
        if (shotGuide) shotGuide->SetActive(true);
        if (cursor) cursor->SetActive(true);
        if (shotArea) shotArea->SetActive(true);
        if (attentionObject) attentionObject->Reset();
    }
}

// Can run during any segment, so the guide is hidden and the player returned to idle whatever the
// loop was showing.
void TutorialThrowShot::End() {
    if (shotGuide) shotGuide->SetActive(false);
    if (playerAnimator) playerAnimator->Play("Wait");
    if (Player* player = StagePlayer()) player->StartIdle();
    ShowVanishObjects(true);
}

}  // namespace game

using namespace game;
ENGINE_REGISTER_COMPONENT(TutorialThrowDirect);
ENGINE_REGISTER_COMPONENT(TutorialThrowPower);
ENGINE_REGISTER_COMPONENT(TutorialThrowShot);
