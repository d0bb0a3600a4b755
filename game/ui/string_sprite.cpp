/*
 * Lays out rows in two passes: CenterRow first collects the visible sprites and their total width,
 * then places them from the left edge that this width gives. SetAligned feeds it the configured
 * rows, while SetCenterAligned also accepts a row from the caller. Both use offSetX, which Start
 * rescales in place, so a layout made before Start uses the unscaled gap.
 */
#include "game/ui/string_sprite.h"

#include "engine/core/transform.h"
#include "engine/gui/sprite.h"
#include "game/ui/app_info.h"

namespace game {

void StringSpriteData::Reflect(engine::RecordInfo<StringSpriteData>& r) {
    r.Field("descriptionLine", &StringSpriteData::descriptionLine);
    r.Field("descriptionLinePoint", &StringSpriteData::descriptionLinePoint);
}

float StringSprite::RowWidth(engine::Sprite& sprite) {
    return sprite.GetBounds().size.x * sprite.transform().localScale().x;
}

void StringSprite::CenterRow(const std::vector<engine::Ref<engine::Sprite>>& row, float markX, float gap) {
    std::vector<engine::Sprite*> shown;
    float sum = 0;
    for (const auto& ref : row) {
        engine::Sprite* s = ref.get();
        // Must skip the same sprites for measuring and placing, which is why the second pass walks
        // the collected list and not the row.
        if (!s || !s->gameObject().activeInHierarchy() || !s->rendererEnabled) continue;
        shown.push_back(s);
        sum += RowWidth(*s) + gap;
    }
    if (shown.empty()) return;
    // Widths 40 and 60 with gap 10 and mark 0 give a sum of 120 and a left edge of -60. The
    // middles land at -40 and 20.
    float x = markX - sum / 2;
    for (engine::Sprite* s : shown) {
        const float w = RowWidth(*s);
        // The picture's middle goes to x + w / 2, whatever the sprite's pivot.
        const float offset = s->GetBounds().center.x * s->transform().localScale().x;
        engine::Vector3 p = s->transform().localPosition();
        // A sprite 40 wide with its pivot on the left edge has an offset of 20, so its position
        // becomes x itself. Local y and z are kept.
        s->transform().SetLocalPosition({x + w / 2 - offset, p.y, p.z});
        x += w + gap;
    }
}

void StringSprite::Start() {
    // The flag keeps a repeated Start from multiplying the gap again.
    if (!mGapScaled) {
        mGapScaled = true;
        offSetX *= AppInfo::ScaleOf(world()).x;
    }
}

void StringSprite::SetAligned() {
    for (const StringSpriteData& row : stringSpriteData) {
        // A row without a mark point is centred on local x 0.
        engine::Transform* point = row.descriptionLinePoint.get();
        SetCenterAligned(row.descriptionLine, point ? point->localPosition() : engine::Vector3(0));
    }
}

void StringSprite::SetCenterAligned(const std::vector<engine::Ref<engine::Sprite>>& target_sprite,
                                    const engine::Vector3& markPoint) {
    CenterRow(target_sprite, markPoint.x, offSetX);
}

void StringSprite::Reflect(engine::TypeInfo<StringSprite>& t) {
    t.Field("stringSpriteData", &StringSprite::stringSpriteData);
    t.Field("offSetX", &StringSprite::offSetX);
    t.Method("SetAligned", &StringSprite::SetAligned);
}

}  // namespace game

using game::StringSprite;
ENGINE_REGISTER_COMPONENT(StringSprite);
