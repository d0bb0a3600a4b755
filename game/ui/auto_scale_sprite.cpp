/*
 * Scales a tree of GUI elements from its topmost AutoScaleSprite, which moves in world space and
 * then walks down through its children. A member that finds such an ancestor leaves the work to
 * it, and the walk marks each member it scales, so the order in which they wake does not matter.
 */
#include "game/ui/auto_scale_sprite.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "game/ui/app_info.h"

namespace game {

bool AutoScaleSprite::ScaleDrawable(engine::GameObject& go, float m) {
    // A sprite wins over a text mesh on the same object; only one of them is scaled.
    if (auto* s = go.GetComponent<engine::Sprite>()) {
        s->scale.x *= m, s->scale.y *= m;
        return true;
    }
    if (auto* t = go.GetComponent<engine::TextMesh>()) {
        t->scale.x *= m, t->scale.y *= m;
        return true;
    }
    return false;
}

void AutoScaleSprite::Awake() {
    Scaling(false);
}

void AutoScaleSprite::Scaling(bool isReset) {
    if (mIsScaling && !isReset) return;
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<AutoScaleSprite>()) return;  // the ancestor scales this one

    AppInfo* info = AppInfo::Instance(world());
    const engine::Vector2 s = info ? info->ResolutionScale() : engine::Vector2(1, 1);
    const float m = info ? info->ResolutionScaleMin() : 1.0f;
    engine::Vector3 p = transform().position();
    transform().SetPosition({p.x * s.x, p.y * s.y, p.z});
    ScaleDrawable(gameObject(), m);
    // Marked scaled with or without a drawable of its own: an empty window root must not move
    // again on the next Scaling(false).
    mIsScaling = true;
    // The root reports the per-axis factors although its drawable grew by m; members below it
    // report {m, m}.
    mScale = s;
    ScaleChildren(transform(), m);
}

void AutoScaleSprite::ScaleChildren(engine::Transform& parent, float m) {
    for (engine::Transform* child : parent.children()) {
        auto* a = child->gameObject().GetComponent<AutoScaleSprite>();
        if (!a) continue;  // with its whole subtree
        // The drawable's scale changes, not the transform's, so offsets have to be multiplied
        // here: with m 1.5, (10, 20) becomes (15, 30).
        engine::Vector3 lp = child->localPosition();
        child->SetLocalPosition({lp.x * m, lp.y * m, lp.z});
        ScaleDrawable(child->gameObject(), m);
        a->mIsScaling = true;
        a->mScale = {m, m};
        ScaleChildren(*child, m);
    }
}

void AutoScaleSprite::Reflect(engine::TypeInfo<AutoScaleSprite>& t) {
    t.Method("ReScaling", &AutoScaleSprite::ReScaling);
}

}  // namespace game

using game::AutoScaleSprite;
ENGINE_REGISTER_COMPONENT(AutoScaleSprite);
