/*
 * Runs the lessons that show the ball outside the hand. The first Step switches the camera where
 * the variant asks for it and calls DetachBall, later steps turn the ball, and End returns to the
 * player camera and calls ReattachBall. The spin lesson feeds one cursor movement to both the spin
 * pad and the ball. The steps share equipBall, which is empty when no ball is held; the ball work
 * is then skipped and the lesson still runs.
 */
#include "game/tutorial/tutorial_ball_steps.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/actors/ball.h"
#include "game/actors/ball_selecter.h"
#include "game/actors/ball_spin_controller.h"
#include "game/stage/stage_flow_base.h"
#include "game/tutorial/attention_object.h"

namespace game {

// ---- the ball out of the hand -------------------------------------------------------------------

void TutorialBallStep::Reflect(engine::TypeInfo<TutorialBallStep>& t) {
    t.Inherit<TutorialStep>();
    t.Field("ball", &TutorialBallStep::ball);
    t.Field("ballPoint", &TutorialBallStep::ballPoint);
}

void TutorialBallStep::DetachBall() {
    equipBall = engine::Ref<Ball>(ball ? ball->CurrentBall() : nullptr);
    if (!equipBall) return;
    auto& tr = equipBall->transform();
    // The old parent has to be stored before SetParent replaces it, as ReattachBall has no other
    // record of where the ball belongs.
    ballParent = engine::Ref<engine::Transform>(tr.parent());
    // The ball becomes a sibling of ballPoint, not its child, which is why the point's local
    // position can be copied as it is.
    tr.SetParent(ballPoint ? ballPoint->parent() : nullptr, false);
    tr.SetLocalPosition(ballPoint ? ballPoint->localPosition() : engine::vec::zero);
    tr.SetLocalRotation(engine::quat::Identity());
}

// Keeps equipBall set, so TutorialThrowFlick::End can still clear the ball's torque afterwards.
void TutorialBallStep::ReattachBall() {
    if (!equipBall) return;
    auto& tr = equipBall->transform();
    tr.SetParent(ballParent.get(), false);
    tr.SetLocalPosition(engine::vec::zero);
    tr.SetLocalRotation(engine::quat::Identity());
    equipBall->appearanceRotarion(engine::vec::zero);
}

// ---- spin ----------------------------------------------------------------------------------------

void TutorialThrowFlick::Reflect(engine::TypeInfo<TutorialThrowFlick>& t) {
    t.Inherit<TutorialBallStep>();
    t.Field("spinSpeed", &TutorialThrowFlick::spinSpeed);
    t.Field("appearanceTorqueRate", &TutorialThrowFlick::appearanceTorqueRate);
    t.Field("appearanceTorqueSpeed", &TutorialThrowFlick::appearanceTorqueSpeed);
    t.Field("ballSpinController", &TutorialThrowFlick::ballSpinController);
    t.Field("rightArrow", &TutorialThrowFlick::rightArrow);
    t.Field("leftArrow", &TutorialThrowFlick::leftArrow);
}

void TutorialThrowFlick::SetUp() {
    if (auto* stage = Stage()) stage->SetActiveBallSpinController(true);
    ShowVanishObjects(false);
}

void TutorialThrowFlick::Step(bool first) {
    const float d = MoveCursorX();
    if (ballSpinController) ballSpinController->TutorialAddRotate(d * spinSpeed);
    if (first) {
        if (ChangesCamera())
            if (auto* stage = Stage()) stage->TutorialStartBallCamera();
        DetachBall();
    }
    // The torque adds up over the steps, so it reflects the whole flick and not the last frame:
    // movements totalling 100 at the default rate give 0.8.
    appearanceTorque += d * appearanceTorqueRate;
    if (equipBall) {
        equipBall->appearanceRotarion(engine::Vector3(appearanceTorqueSpeed, 0, 0));
        equipBall->SetAppearanceTorque(engine::Vector3(0, 0, appearanceTorque));
    }
    const int ended = AdvanceSegment();
    // The six segments fall into two halves. When 2 is returned, the right arrow gives way to the
    // left; 5 swaps them back, so a further round begins with the right arrow. Both clear the
    // torque, so spin from one direction does not carry into the other.
    if (ended == 2 || ended == 5) {
        if (ballSpinController) ballSpinController->StopBallModel();
        appearanceTorque = 0;
        AttentionObject* stop = ended == 2 ? rightArrow.get() : leftArrow.get();
        AttentionObject* start = ended == 2 ? leftArrow.get() : rightArrow.get();
        if (stop) stop->Stop();
        if (start) start->ReStart();
    }
}

void TutorialThrowFlick::End() {
    if (auto* stage = Stage()) {
        // Called for Flick2 as well, although that variant did not switch the camera itself.
        stage->TutorialStartPlayerCamera();
        stage->SetActiveBallSpinController(false);
    }
    ReattachBall();
    appearanceTorque = 0;
    if (equipBall) equipBall->SetAppearanceTorque(engine::vec::zero);
    ShowVanishObjects(true);
}

// ---- the ball's view of the pins -------------------------------------------------------------------

void TutorialPin::Step(bool first) {
    if (first) {
        if (ChangesCamera())
            if (auto* stage = Stage()) stage->TutorialStartBallCamera();
        // Done in both pin lessons, whether or not the camera changes, so End can put the ball
        // back in either case.
        DetachBall();
    }
    if (equipBall) equipBall->appearanceRotarion(engine::vec::zero);
}

void TutorialPin::End() {
    if (auto* stage = Stage()) stage->TutorialStartPlayerCamera();
    ReattachBall();
    ShowVanishObjects(true);
}

}  // namespace game

using namespace game;
ENGINE_REGISTER_COMPONENT(TutorialThrowFlick);
ENGINE_REGISTER_COMPONENT(TutorialThrowFlick2);
ENGINE_REGISTER_COMPONENT(TutorialPin);
ENGINE_REGISTER_COMPONENT(TutorialPin2);
