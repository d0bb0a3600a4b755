/*
 * Runs two displays: a read-out of fallen pins, and the banner for a scored shot. RecievePinDown
 * sets the read-out to full alpha and restarts its hold; Update then counts the hold and fades the
 * alpha frame by frame. SetResult blanks the read-out, shows one banner and, for a strike, adds
 * the marks or count of the run. The run length is read from the stage, so the stage must have
 * counted the strike before SetResult is called.
 */
#include "game/hud/chase_ball_gui.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/hud/hud_objects.h"
#include "game/stage/stage_flow_base.h"
#include "game/ui/fall_bouncing_animation.h"

namespace game {

void ChaseBallGUI::Reflect(engine::TypeInfo<ChaseBallGUI>& t) {
    t.Field("setAlphaObj", &ChaseBallGUI::setAlphaObj);
    t.Field("downPinsNum", &ChaseBallGUI::downPinsNum);
    t.Field("alphaDownSpeed", &ChaseBallGUI::alphaDownSpeed);
    t.Field("StartAlphaDown", &ChaseBallGUI::StartAlphaDown);
    t.Field("resultObj", &ChaseBallGUI::resultObj);
    t.Field("strikeNames", &ChaseBallGUI::strikeNames);
    t.Field("strikePerfectNames", &ChaseBallGUI::strikePerfectNames);
    t.Field("strikeMark", &ChaseBallGUI::strikeMark);
    t.Field("strikeKakeru", &ChaseBallGUI::strikeKakeru);
    t.Field("strikeNum", &ChaseBallGUI::strikeNum);
    t.Field("dispStrikeMark", &ChaseBallGUI::dispStrikeMark);
    t.Field("stringSpriteStrike", &ChaseBallGUI::stringSpriteStrike);
    t.Field("dropHeight", &ChaseBallGUI::dropHeight);
    t.Method("RecievePinDown", &ChaseBallGUI::RecievePinDown);
}
ENGINE_REGISTER_COMPONENT(ChaseBallGUI);

void ChaseBallGUI::Update() {
    const float dt = world().time().deltaTime;
    // The frame that completes the hold does not fade yet; fading starts on the next one. With
    // StartAlphaDown 1 and alphaDownSpeed 1 the read-out is opaque for about a second and gone
    // about a second later.
    if (startAlphaDownCount >= StartAlphaDown)
        pinDownAlpha -= alphaDownSpeed * dt;
    else
        startAlphaDownCount += dt;
    pinDownAlpha = std::max(pinDownAlpha, 0.0f);
    ApplyAlpha();
}

// Writes plain white with the current alpha, so a tint set on these sprites is overwritten every
// frame.
void ChaseBallGUI::ApplyAlpha() {
    for (auto& s : setAlphaObj)
        if (s) s->SetColor(engine::Color(1, 1, 1, pinDownAlpha));
}

// Each fall restarts the hold, so pins falling in quick succession keep the read-out opaque. The
// new alpha reaches the sprites at the next Update.
void ChaseBallGUI::RecievePinDown() {
    auto* stage = StageFlowBase::Instance(world());
    if (downPinsNum && stage) downPinsNum->SetNum(stage->PinOneShotCount());
    pinDownAlpha = 1;
    startAlphaDownCount = 0;
}

// Applies the current alpha rather than resetting it: a read-out in mid-fade goes on fading.
void ChaseBallGUI::SetInit() {
    ApplyAlpha();
    for (auto& r : resultObj)
        if (r) r->SetActive(false);
    StrikeInfoAllHide();
}

void ChaseBallGUI::StrikeInfoAllHide() {
    for (int i = 0; i < dispStrikeMark && i < int(strikeMark.size()); ++i)
        if (strikeMark[i]) strikeMark[i]->SetActive(false);
    if (strikeNum) strikeNum->gameObject().SetActive(false);
    if (strikeKakeru) strikeKakeru->SetActive(false);
}

// The result object's own sprite wins over one on a child. Null when the list has no object for a
// strike.
engine::Sprite* ChaseBallGUI::StrikeBanner() const {
    const int strike = int(ResultType::Strike);
    if (strike >= int(resultObj.size()) || !resultObj[strike]) return nullptr;
    if (auto* s = resultObj[strike]->GetComponent<engine::Sprite>()) return s;
    return resultObj[strike]->GetComponentInChildren<engine::Sprite>(true);
}

void ChaseBallGUI::SetResult(ResultType type) {
    // The hold count can stay as it is: with the alpha at 0, the clamp in Update keeps the
    // read-out invisible until the next fall.
    pinDownAlpha = 0;
    ApplyAlpha();
    for (int i = 0; i < int(resultObj.size()); ++i)
        if (resultObj[i]) resultObj[i]->SetActive(i == int(type));
    const int shown = int(type);
    if (shown < int(resultObj.size()) && resultObj[shown]) Drop(*resultObj[shown]);
    if (type != ResultType::Strike) return;

    auto* stage = StageFlowBase::Instance(world());
    // Without a stage a strike counts as a run of one.
    const int n = stage ? stage->ContinuityStrikeCount() : 1;
    if (auto* banner = StrikeBanner()) {
        std::string name;
        // The 2 stands for the extra balls of bowling's last frame: a 10-frame stage is perfect at
        // 12 strikes in a row.
        if (stage && stage->GetLimitType() == LimitType::Frame && n == stage->GetFrameLimit() + 2) {
            name = strikePerfectNames;  // every ball of the stage a strike
        } else if (!strikeNames.empty()) {
            // A run longer than the list keeps its last banner.
            if (n >= int(strikeNames.size()) && !mWarnedNames) {
                world().log().Errorf("ChaseBallGUI '{}': field 'strikeNames' has no banner for a run of {}; using the last",
                                     HudObjectPath(gameObject()), n);
                mWarnedNames = true;
            }
            // The run length is the index itself, so entry 0 is not used by a run of one. With
            // four names a run of 2 takes entry 2 and a run of 6 takes entry 3.
            name = strikeNames[std::clamp(n, 0, int(strikeNames.size()) - 1)];
        }
        if (!name.empty()) banner->SetSprite(name);
    }
    // Both branches only switch objects on. StrikeInfoAllHide has to run between results, or marks
    // of an earlier run stay lit beside the count.
    if (n > dispStrikeMark) {
        if (!strikeMark.empty() && strikeMark[0]) strikeMark[0]->SetActive(true);
        if (strikeKakeru) strikeKakeru->SetActive(true);
        if (strikeNum) {
            strikeNum->gameObject().SetActive(true);
            strikeNum->SetNum(n);
        }
    } else {
        for (int i = 0; i < n && i < int(strikeMark.size()); ++i)
            if (strikeMark[i]) strikeMark[i]->SetActive(true);
    }
    // Comes last because the row can be centred only once its marks and count are set.
    if (stringSpriteStrike) stringSpriteStrike->SetAligned();
}

// A banner with a fall animation drops into its place from a little above it and bounces.
void ChaseBallGUI::Drop(engine::GameObject& banner) {
    auto* fall = banner.GetComponent<FallBouncingAnimation>();
    if (!fall || fall->targetPositions.empty()) return;
    // The first target is taken as the banner's place. With (0, 100) and a dropHeight of 240 the
    // banner is put at (0, 340), keeping its own z, before the animation starts.
    const engine::Vector2 rest = fall->targetPositions.front();
    engine::Vector3 p = banner.transform().position();
    banner.transform().SetPosition(engine::Vector3(rest.x, rest.y + dropHeight, p.z));
    fall->StartAnimation(engine::Vector2(1, 1));
}

// Reads the scene objects back instead of a stored result; SetResult leaves at most one of them
// active.
int ChaseBallGUI::ShownResult() const {
    for (int i = 0; i < int(resultObj.size()); ++i)
        if (resultObj[i] && resultObj[i]->activeSelf()) return i;
    return -1;
}

std::string ChaseBallGUI::StrikeBannerSprite() const {
    auto* s = StrikeBanner();
    return s ? s->CurrentSprite() : "";
}

int ChaseBallGUI::ShownStrikeMarks() const {
    int n = 0;
    // An unassigned mark adds 0. For a run beyond dispStrikeMark this counts the single mark, not
    // the run.
    for (auto& m : strikeMark) n += m && m->activeSelf();
    return n;
}

}  // namespace game
