/*
 * Lets the topmost sprite scale itself and then walk its whole subtree, multiplying local offsets
 * and drawables by the smaller factor. The flag on each component keeps a repeated Scaling() or a
 * second visit from applying the factors twice.
 */
#include "game/ui/auto_scale_sprite_xy.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/sprite.h"
#include "game/ui/app_info.h"
#include "game/ui/auto_scale_sprite.h"
#include "game/ui/utility.h"

namespace game {

void AutoScaleSpriteXY::Scaling() {
    // An object with no sprite stays unmarked, so a later call can still scale it once a sprite is
    // there.
    if (mIsScaling || !GetComponent<engine::Sprite>()) return;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<engine::Sprite>()) return;  // the topmost sprite scales this one

    engine::GuiCamera* cam = viewCamera ? viewCamera->GetComponent<engine::GuiCamera>() : nullptr;
    // The fallback covers both an unset viewCamera and an object without a GuiCamera.
    const engine::Vector2 r = cam ? cam->LayoutScale() : Utility::GetResolutionScale(world());
    const float m = std::min(r.x, r.y);
    engine::Vector3 p = transform().position();
    transform().SetPosition({p.x * r.x, p.y * r.y, p.z});
    AutoScaleSprite::ScaleDrawable(gameObject(), m);
    mScale = r;
    mIsScaling = true;
    ScaleDescendants(transform(), m);
}

void AutoScaleSpriteXY::ScaleDescendants(engine::Transform& parent, float m) {
    for (engine::Transform* child : parent.children()) {
        auto* a = child->gameObject().GetComponent<AutoScaleSpriteXY>();
        if (a && !a->mIsScaling && child->gameObject().GetComponent<engine::Sprite>()) {
            engine::Vector3 lp = child->localPosition();
            child->SetLocalPosition({lp.x * m, lp.y * m, lp.z});
            AutoScaleSprite::ScaleDrawable(child->gameObject(), m);
            a->mIsScaling = true;
            a->mScale = {m, m};
        }
        // Outside the condition: a child that is not scaled itself is still passed through to
        // reach those deeper down.
        ScaleDescendants(*child, m);
    }
}

void AutoScaleSpriteXY::Reflect(engine::TypeInfo<AutoScaleSpriteXY>& t) {
    t.Field("viewCamera", &AutoScaleSpriteXY::viewCamera);
}

}  // namespace game

using game::AutoScaleSpriteXY;
ENGINE_REGISTER_COMPONENT(AutoScaleSpriteXY);
