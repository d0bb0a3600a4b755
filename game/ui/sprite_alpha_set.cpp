/*
 * Computes the sprite's alpha afresh from the game clock on each Update, so no phase is stored.
 */
#include "game/ui/sprite_alpha_set.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/gui/sprite.h"

namespace game {

// Folds time into a period of 2 and mirrors the second half: 0.5 gives 0.5, 1.25 gives 0.75, and
// 2.5 gives 0.5 again. Negative times mirror positive ones.
float SpriteAlphaSet::Triangle(double t) {
    double f = std::fmod(std::fabs(t), 2.0);
    return float(f <= 1.0 ? f : 2.0 - f);
}

void SpriteAlphaSet::Start() {
    sprite = GetComponent<engine::Sprite>();
}

void SpriteAlphaSet::Update() {
    if (engine::Sprite* s = sprite.get()) s->SetAlpha(Triangle(world().time().time * double(AlphaRate)));
}

void SpriteAlphaSet::Reflect(engine::TypeInfo<SpriteAlphaSet>& t) {
    t.Field("AlphaRate", &SpriteAlphaSet::AlphaRate);
}

}  // namespace game

using game::SpriteAlphaSet;
ENGINE_REGISTER_COMPONENT(SpriteAlphaSet);
