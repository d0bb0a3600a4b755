/*
 * Maps the stage's frames onto the last boxes of the row and scrolls by moving `frame` sideways.
 * Start works out adjustFrame, the distance from a frame's index to its box index, and must run
 * before the other calls make sense. SetBGAtNowScore then chooses the visible boxes and hangs the
 * marker on the current one. Moves are relative, so oldAddLeft remembers how much scroll `frame`
 * already has.
 */
#include "game/hud/frame_gui.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/core/game_manager.h"
#include "game/hud/hud_objects.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void FrameGUI::Reflect(engine::TypeInfo<FrameGUI>& t) {
    t.Field("frame", &FrameGUI::frame);
    t.Field("scoreWaku", &FrameGUI::scoreWaku);
    t.Field("scoreBG", &FrameGUI::scoreBG);
    t.Field("scoreBGSprite", &FrameGUI::scoreBGSprite);
    t.Field("cleaarInfo", &FrameGUI::cleaarInfo);
    t.Field("dispScoreFrame", &FrameGUI::dispScoreFrame);
    t.Field("prevDisp", &FrameGUI::prevDisp);
    t.Method("SetBGAtNowScore", &FrameGUI::SetBGAtNowScore);
}
ENGINE_REGISTER_COMPONENT(FrameGUI);

// Without a stage the full ten boxes count as used, which makes the shift 0.
int FrameGUI::FrameLimit() const {
    auto* stage = StageFlowBase::Instance(world());
    return stage ? stage->GetFrameLimit() : BoxCount;
}

void FrameGUI::Start() {
    auto* stage = StageFlowBase::Instance(world());
    if (!stage || stage->GetLimitType() != LimitType::Frame) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    // A wrong box count is only reported; the loops below check the list's size and carry on with
    // the boxes there are.
    if (int(scoreWaku.size()) != BoxCount && !mWarnedBoxes) {
        world().log().Errorf("FrameGUI '{}': field 'scoreWaku' has {} boxes, not {}", HudObjectPath(gameObject()),
                             scoreWaku.size(), BoxCount);
        mWarnedBoxes = true;
    }
    auto* gm = GameManager::Instance(world());
    if (gm && gm->IsTutorial() && cleaarInfo) cleaarInfo->gameObject().SetActive(false);

    const int frameLimit = FrameLimit();
    // With 3 frames the shift is 7: boxes 0 to 6 are hidden and boxes 7, 8 and 9 are numbered 1, 2
    // and 3.
    adjustFrame = BoxCount - frameLimit;
    for (int i = 0; i < adjustFrame && i < int(scoreWaku.size()); ++i)
        if (scoreWaku[i]) scoreWaku[i]->SetActive(false);
    for (int i = adjustFrame; i < BoxCount; ++i)
        if (auto* box = Box(i)) box->SetFrameNumber(i - adjustFrame + 1);
    // Moves from the current position, so running this a second time would shift the row again.
    MoveLeft(adjustFrame);
    SetBGAtNowScore();
}

ScoreWakuData* FrameGUI::Box(int index) const {
    if (index < 0 || index >= int(scoreWaku.size()) || !scoreWaku[index]) return nullptr;
    return scoreWaku[index]->GetComponent<ScoreWakuData>();
}

// Measured from the first two boxes, in local units; with fewer than two the spacing is 0 and the
// row does not move.
float FrameGUI::Spacing() const {
    if (scoreWaku.size() < 2 || !scoreWaku[0] || !scoreWaku[1]) return 0;
    return scoreWaku[1]->transform().localPosition().x - scoreWaku[0]->transform().localPosition().x;
}

void FrameGUI::MoveLeft(int move_num) {
    if (!frame) return;
    engine::Vector3 p = frame->transform().localPosition();
    p.x -= Spacing() * float(move_num);
    frame->transform().SetLocalPosition(p);
}

void FrameGUI::SetBGAtNowScore() {
    auto* stage = StageFlowBase::Instance(world());
    const int frameLimit = FrameLimit();
    // Past the last frame (the stage has ended) the marker stays on the last box.
    const int f = std::clamp(stage ? stage->FrameCount() : 0, 0, std::max(0, frameLimit - 1));
    if (dispScoreFrame < frameLimit) {
        // Frames count from 0. With prevDisp 3, frames 0 to 3 need no scroll and frame 4 scrolls
        // by one box.
        if (f > prevDisp) addLeft = f - prevDisp;
        // Keeps the five-box window from running past the sheet. With 7 frames the shift is 3 and
        // the cap 2, so the last window is boxes 5 to 9.
        addLeft = std::min(addLeft, dispScoreFrame - adjustFrame);
        if (addLeft != oldAddLeft) {
            // Only the difference is applied: going from a scroll of 1 to 2 moves the row by one
            // spacing, not two.
            MoveLeft(addLeft - oldAddLeft);
            oldAddLeft = addLeft;
        }
    }
    // All boxes go off first, so those that scrolled out of the window do not stay visible.
    for (auto& box : scoreWaku)
        if (box) box->SetActive(false);
    const int first = adjustFrame + addLeft;
    for (int i = first; i < first + dispScoreFrame && i < int(scoreWaku.size()); ++i)
        if (scoreWaku[i]) scoreWaku[i]->SetActive(true);

    const int box = f + adjustFrame;
    // The row's last box, index 9, has a marker sprite of its own.
    if (scoreBGSprite) scoreBGSprite->SetSprite(BoxCount == box + 1 ? "score_now_l" : "score_now");
    if (scoreBG && box >= 0 && box < int(scoreWaku.size()) && scoreWaku[box]) {
        // As a child of the box the marker scrolls with the row. The parent is set first because
        // the local position below is measured from it.
        scoreBG->transform().SetParent(&scoreWaku[box]->transform(), false);
        scoreBG->transform().SetLocalPosition(engine::Vector3(0, 0, 1));
    }
}

// `scoreNo` is a box index, so it must already include adjustFrame; an index without a box is
// ignored.
void FrameGUI::SetDownPins(int scoreNum, int scoreNo, int shotNo, ResultType resultFlg) {
    if (auto* box = Box(scoreNo)) box->SetDownPins(scoreNum, shotNo, resultFlg);
}

void FrameGUI::SetNowScore(int scoreNum, int scoreNo) {
    if (auto* box = Box(scoreNo)) box->SetNowScore(scoreNum);
}

void FrameGUI::MoveCenter() {
    if (!frame) return;
    engine::Vector3 p = frame->transform().localPosition();
    p.x -= Spacing() * 0.5f * float(adjustFrame);
    frame->transform().SetLocalPosition(p);
}

void FrameGUI::MoveCenter(int from, int here, float /*center_pos*/) {
    if (from >= here) return;
    const float s = Spacing();
    std::vector<engine::GameObject*> shown;
    // A negative `from` starts at box 0, `here` is exclusive, and hidden boxes are left out of the
    // count.
    for (int i = std::max(0, from); i < here && i < int(scoreWaku.size()); ++i)
        if (scoreWaku[i] && scoreWaku[i]->activeSelf()) shown.push_back(scoreWaku[i].get());
    const float c = float(shown.size());
    for (size_t k = 0; k < shown.size(); ++k) {
        engine::Vector3 p = shown[k]->transform().localPosition();
        p.x += s * float(k) - s * c / 2.0f;
        shown[k]->transform().SetLocalPosition(p);
    }
}

// Found through the marker's parent, which SetBGAtNowScore sets.
int FrameGUI::MarkedBox() const {
    if (!scoreBG || !scoreBG->transform().parent()) return -1;
    for (int i = 0; i < int(scoreWaku.size()); ++i)
        if (scoreWaku[i] && scoreBG->transform().parent() == &scoreWaku[i]->transform()) return i;
    return -1;
}

}  // namespace game
