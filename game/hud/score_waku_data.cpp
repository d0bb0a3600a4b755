/*
 * Writes one box's ball marks, total and number into counters, and reads marks and total back as
 * plain text. No copy of the values is kept: the readers ask the counters what they display and
 * turn the special sprites back into letters, so setters and readers must use the same sprite
 * names.
 */
#include "game/hud/score_waku_data.h"

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/hud/hud_objects.h"

namespace game {

void ScoreWakuData::Reflect(engine::TypeInfo<ScoreWakuData>& t) {
    t.Field("downPins", &ScoreWakuData::downPins);
    t.Field("nowScore", &ScoreWakuData::nowScore);
    t.Field("frameNumber", &ScoreWakuData::frameNumber);
}
ENGINE_REGISTER_COMPONENT(ScoreWakuData);

void ScoreWakuData::SetDownPins(int SetNum, int SetNo, ResultType ResultFlg) {
    // The slot may be out of range or present but unassigned; both are skipped, and mWarnedBall
    // keeps it to one log entry per box.
    if (SetNo < 0 || SetNo >= int(downPins.size()) || !downPins[SetNo]) {
        if (!mWarnedBall)
            world().log().Errorf("ScoreWakuData '{}': field 'downPins' has no slot {} for this ball",
                                 HudObjectPath(gameObject()), SetNo);
        mWarnedBall = true;
        return;
    }
    NumberCounter& mark = *downPins[SetNo];
    switch (ResultFlg) {
        case ResultType::Strike:
            mark.SetSpecial(StrikeSprite);
            break;
        case ResultType::Spare:
            mark.SetSpecial(SpareSprite);
            break;
        case ResultType::Miss:
            // No pins on the first ball is a gutter; on a later ball it is a miss.
            mark.SetSpecial(SetNo == 0 ? GutterSprite : MissSprite);
            break;
        default:
            mark.SetNum(SetNum);
            break;
    }
}

void ScoreWakuData::SetNowScore(int SetNum) {
    if (nowScore) nowScore->SetNum(SetNum);
}

void ScoreWakuData::SetFrameNumber(int SetNum) {
    if (frameNumber) frameNumber->SetNum(SetNum);
}

std::vector<std::string> ScoreWakuData::DisplayedMarks() const {
    std::vector<std::string> marks;
    ReadDisplayedMarks(marks);
    return marks;
}

std::string ScoreWakuData::DisplayedTotal() const {
    std::string total;
    ReadDisplayedTotal(total);
    return total;
}

namespace {
// "[<sprite>]", as a counter shows a sprite that is not a digit.
bool ShowsSprite(const std::string& text, std::string_view sprite) {
    // The length test comes first, so front and back are not called on an empty text.
    // "[score_strike]" has 14 characters, the name's 12 plus two brackets.
    return text.size() == sprite.size() + 2 && text.front() == '[' && text.back() == ']' &&
           text.compare(1, sprite.size(), sprite) == 0;
}
}  // namespace

void ScoreWakuData::ReadDisplayedMarks(std::vector<std::string>& marks) const {
    // Surviving strings keep their storage, which spares allocations when this runs each frame.
    marks.resize(downPins.size());
    for (size_t i = 0; i < downPins.size(); ++i) {
        std::string& text = marks[i];
        if (downPins[i]) downPins[i]->ReadDisplayedText(text);
        else text.clear();
        // Text that matches no sprite, such as digits, is left as read.
        if (ShowsSprite(text, StrikeSprite)) text = "X";
        else if (ShowsSprite(text, SpareSprite)) text = "/";
        else if (ShowsSprite(text, GutterSprite)) text = "G";
        else if (ShowsSprite(text, MissSprite)) text = "-";
    }
}

void ScoreWakuData::ReadDisplayedTotal(std::string& total) const {
    if (nowScore) nowScore->ReadDisplayedText(total);
    else total.clear();
}

}  // namespace game
