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
    const int first = std::max(0, StageFlowBase::MaxFrame - limit);
    w.log().Info("MAX_F " + std::to_string(StageFlowBase::MaxFrame));
    w.log().Info("Get_F " + std::to_string(limit));
    for (int i = first; i < std::min(boxes, StageFlowBase::MaxFrame); ++i) {
        w.log().Info("I " + std::to_string(i));
        if (frameSprite[size_t(i)]) frameSprite[size_t(i)]->gameObject().SetActive(true);
    }
    SetCenterAligned(frameSprite, {0, 0, 0});
}

void ResultFrameScore::SetCenterAligned(const std::vector<engine::Ref<engine::Sprite>>& target_sprite,
                                        engine::Vector3 markPoint) {
    if (target_sprite.empty()) return;
    std::vector<engine::Sprite*> shown;
    for (const auto& s : target_sprite)
        if (s && s->gameObject().activeInHierarchy() && s->rendererEnabled) shown.push_back(s.get());
    const int perLine = std::max(1, dispOneLine);
    const int a = std::min(int(shown.size()), perLine);
    const int b = std::max(0, int(shown.size()) - a);
    // Every box is as big as the first, shown or not.
    float u = 0, h = 0;
    if (auto* first = target_sprite.front().get()) {
        const engine::GuiBounds box = first->GetBounds();
        u = box.size.x;
        h = box.size.y;
    }
    float y = b > 0 ? markPoint.y + h / 2 : markPoint.y;
    float x = markPoint.x - u * float(a) / 2;
    int onLine = 0;
    for (engine::Sprite* s : shown) {
        const float width = s->GetBounds().size.x;
        engine::Transform& t = s->transform();
        t.SetLocalPosition({x + width / 2, y, t.localPosition().z});
        x += width;
        if (++onLine == perLine) {
            onLine = 0;
            y -= h;
            x = markPoint.x - u * float(b) / 2;
        }
    }
}

}  // namespace game
