/*
 * Turns a sprite's name into a frame of an atlas on demand and derives its size and bounds from
 * that frame. Awake registers the sprite with the GUI system and queues its name for a check; the
 * frame, atlas and size getters go through Resolve, which looks the name up again only when it has
 * changed.
 */
#include "engine/gui/sprite.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_system.h"

namespace engine {

// The name is looked up when first drawn or measured, so a script may still change it before
// the first frame (language variants) without an error for the name it replaces.
void Sprite::Awake() {
    mAwake = true;
    GuiSystem& gui = GuiSystem::Of(world());
    gui.Register(*this);
    gui.NoteUnchecked(*this);
}

void Sprite::SetSprite(const std::string& name) {
    if (name == spriteName) return;
    spriteName = name;
    // Before Awake the name is only stored, as Awake queues the sprite itself.
    if (mAwake) GuiSystem::Of(world()).NoteUnchecked(*this);
}

void Sprite::Resolve() {
    if (Resolved()) return;
    // Marked before the lookup, so a name that is not found counts as resolved too and is not
    // searched for on each draw. Only the name is compared: changing `atlas` alone starts no new
    // lookup.
    mResolved = true;
    mResolvedName = spriteName;
    mAtlas.reset();
    mFrame = nullptr;
    if (spriteName.empty()) return;
    SpriteLookup found = GuiSystem::Of(world()).FindSprite(spriteName, atlas);
    mAtlas = found.atlas;
    mFrame = found.frame;
}

bool Sprite::HasFrame() {
    return Frame() != nullptr;
}

const SpriteFrame* Sprite::Frame() {
    Resolve();  // the name field may have been written directly
    return mFrame;
}

const std::shared_ptr<SpriteAtlas>& Sprite::Atlas() {
    Resolve();
    return mAtlas;
}

Vector2 Sprite::FrameSize() {
    const SpriteFrame* f = Frame();
    return f ? Vector2(float(f->w), float(f->h)) : Vector2(0, 0);
}

GuiBounds Sprite::GetBounds() {
    Vector2 fs = FrameSize();
    Vector2 size(fs.x * scale.x, fs.y * scale.y);
    GuiBounds b;
    // The pivot sits at the local origin. A 100 x 40 frame with pivot (0, 0) has its centre at
    // (50, 20); with scale.x = -1 the centre moves to (-50, 20) while the size stays positive.
    b.center = Vector3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0);
    b.size = Vector3(std::abs(size.x), std::abs(size.y), 0);
    return b;
}

GuiBounds Sprite::GetWorldBounds() {
    GuiBounds local = GetBounds();
    Vector3 s = transform().lossyScale();
    GuiBounds b;
    b.center = transform().TransformPoint(local.center);
    // The size follows the scale alone: a rotated sprite's box is not widened to enclose it.
    b.size = Vector3(std::abs(local.size.x * s.x), std::abs(local.size.y * s.y), 0);
    return b;
}

bool Sprite::IsVisible() const {
    return rendererEnabled && enabled() && gameObject().activeInHierarchy() &&
           !gameObject().IsDestroyPending();
}

void Sprite::Reflect(TypeInfo<Sprite>& t) {
    t.Field("atlas", &Sprite::atlas);
    t.Field("spriteName", &Sprite::spriteName);
    t.Field("color", &Sprite::color);
    t.Field("scale", &Sprite::scale);
    t.Field("pivot", &Sprite::pivot);
    t.Field("rendererEnabled", &Sprite::rendererEnabled);
    t.Field("sortingLayer", &Sprite::sortingLayer);
    t.Field("orderInLayer", &Sprite::orderInLayer);
    t.Method("SetSprite", &Sprite::SetSprite);
}

}  // namespace engine

using engine::Sprite;
ENGINE_REGISTER_COMPONENT(Sprite);
