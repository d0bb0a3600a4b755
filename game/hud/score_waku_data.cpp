#include "game/hud/score_waku_data.h"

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
    for (const auto& ref : downPins) {
        std::string text = ref ? ref->DisplayedText() : "";
        if (text == std::string("[") + StrikeSprite + "]") text = "X";
        if (text == std::string("[") + SpareSprite + "]") text = "/";
        if (text == std::string("[") + GutterSprite + "]") text = "G";
        if (text == std::string("[") + MissSprite + "]") text = "-";
        marks.push_back(text);
    }
    return marks;
}

std::string ScoreWakuData::DisplayedTotal() const {
    return nowScore ? nowScore->DisplayedText() : "";
}

}  // namespace game
