/*
 * Spins the coin with a tween from Start and pays its value on the first GetCoin, which then
 * destroys the object.
 */
#include "game/actors/coin.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_service.h"
#include "game/actors/map_singletons.h"
#include "game/core/game_manager.h"
#include "game/sound/sound_manager.h"

namespace game {

void Coin::Reflect(engine::TypeInfo<Coin>& t) {
    t.Field("coinNum", &Coin::coinNum);
    t.Field("rotateAngle", &Coin::rotateAngle);
    t.Field("rotateTime", &Coin::rotateTime);
    t.Field("loopType", &Coin::loopType);
    t.Field("easeType", &Coin::easeType);
    t.Method("GetCoin", &Coin::GetCoin);
}

void Coin::Start() {
    mIsGeted = false;
    engine::TweenParams p;
    p.time = rotateTime;
    p.loop = loopType;
    p.ease = easeType;
    p.local = true;
    engine::TweenService::Of(world()).RotateAdd(gameObject(), engine::Vector3(0, rotateAngle, 0), p);
}

void Coin::GetCoin() {
    if (mIsGeted) return;
    // Set before paying, so a further call on the same coin adds no money and plays no sound.
    mIsGeted = true;
    auto& w = world();
    // Each manager is optional: without one its step is skipped, and the coin is still removed.
    if (auto* s = FindSingleton<GameManager>(w)) s->AddPlayerMoney(coinNum);
    if (auto* s = FindSingleton<SoundManager>(w)) s->PlaySE("Coin");
    w.Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(Coin);

}  // namespace game
