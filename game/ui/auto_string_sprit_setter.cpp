/*
 * Hands a list of sprites to StringSprite::CenterRow, with the centre x taken from a marker
 * transform.
 */
#include "game/ui/auto_string_sprit_setter.h"

#include "engine/core/transform.h"
#include "engine/gui/sprite.h"
#include "game/ui/string_sprite.h"

namespace game {

void AutoStringSpritSetter::SetCenterAligned() {
    // Only the marker's local x is used; its height is ignored, and without a marker the centre is
    // 0.
    engine::Transform* point = descriptionLinePoint.get();
    StringSprite::CenterRow(courseDescriptionLine1, point ? point->localPosition().x : 0.0f, 0.0f);
}

void AutoStringSpritSetter::Reflect(engine::TypeInfo<AutoStringSpritSetter>& t) {
    t.Field("courseDescriptionLine1", &AutoStringSpritSetter::courseDescriptionLine1);
    t.Field("descriptionLinePoint", &AutoStringSpritSetter::descriptionLinePoint);
    t.Method("SetCenterAligned", &AutoStringSpritSetter::SetCenterAligned);
}

}  // namespace game

using game::AutoStringSpritSetter;
ENGINE_REGISTER_COMPONENT(AutoStringSpritSetter);
