/*
 * Fills the strike and spare counters from the stage, switches on the frame boxes the limit allows
 * and lays the shown boxes out in centred lines. SetScore must activate the boxes before it calls
 * SetCenterAligned, because the layout counts and places just those that are shown. Without a
 * stage the panel still appears, with its former contents.
 */
#include "game/hud/result_frame_score.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void ResultFrameScore::Reflect(engine::TypeInfo<ResultFrameScore>& t) {
    t.Field("strikeNum", &ResultFrameScore::strikeNum);
    t.Field("spareNum", &ResultFrameScore::spareNum);
    t.Field("frameSprite", &ResultFrameScore::frameSprite);
    t.Field("dispOneLine", &ResultFrameScore::dispOneLine);
}
ENGINE_REGISTER_COMPONENT(ResultFrameScore);

void ResultFrameScore::SetScore() {
    auto& w = world();
    gameObject().SetActive(true);
    auto* stage = StageFlowBase::Instance(w);
    if (!stage) return;
    if (strikeNum) strikeNum->SetNum(stage->StrikeCount());
    if (spareNum) spareNum->SetNum(stage->SpareCount());
    const int boxes = int(frameSprite.size());
    const int limit = stage->GetFrameLimit();
    // The last boxes of the sheet are used, not the first: were MaxFrame 10 and the limit 3, boxes
    // 7 to 9 would be switched on. A limit above MaxFrame starts at 0.
    const int first = std::max(0, StageFlowBase::MaxFrame - limit);
    w.log().Info("MAX_F " + std::to_string(StageFlowBase::MaxFrame));
    w.log().Info("Get_F " + std::to_string(limit));
    for (int i = first; i < std::min(boxes, StageFlowBase::MaxFrame); ++i) {
        w.log().Info("I " + std::to_string(i));
        if (frameSprite[size_t(i)]) frameSprite[size_t(i)]->SetActive(true);
    }
    SetCenterAligned(frameSprite, {0, 0, 0});
}

void ResultFrameScore::SetCenterAligned(const course_label::Line& target_sprite, engine::Vector3 markPoint) {
    if (target_sprite.empty()) return;
    std::vector<std::pair<engine::GameObject*, course_label::Extent>> shown;
    for (const auto& box : target_sprite)
        if (box && course_label::IsShown(*box)) shown.emplace_back(box.get(), course_label::ExtentOf(*box));
    const int perLine = std::max(1, dispOneLine);
    // The first line takes a boxes and b is the remainder: 7 shown at 5 per line give 5 and 2, so
    // the lines start 2.5 and 1 box widths left of markPoint.
    const int a = std::min(int(shown.size()), perLine);
    const int b = std::max(0, int(shown.size()) - a);
    // Every box is as big as the first, shown or not.
    float u = 0, h = 0;
    if (engine::GameObject* first = target_sprite.front().get()) {
        u = course_label::ExtentOf(*first).Width();
        if (auto* sprite = first->GetComponent<engine::Sprite>()) {
            h = sprite->GetBounds().size.y;
        } else {
            // A box without a sprite of its own takes its height from its first child that has
            // one.
            for (engine::Transform* child : first->transform().children())
                if (auto* face = child->gameObject().GetComponent<engine::Sprite>()) {
                    h = face->GetBounds().size.y;
                    break;
                }
        }
    }
    float y = b > 0 ? markPoint.y + h / 2 : markPoint.y;
    float x = markPoint.x - u * float(a) / 2;
    int onLine = 0;
    for (auto& [box, ext] : shown) {
        engine::Transform& t = box->transform();
        // Subtracting lo puts the box's left edge, not its origin, at x; z is kept so the draw
        // depth does not change.
        t.SetLocalPosition({x - ext.lo, y, t.localPosition().z});
        x += ext.Width();
        if (++onLine == perLine) {
            onLine = 0;
            y -= h;
            x = markPoint.x - u * float(b) / 2;
        }
    }
}

}  // namespace game
