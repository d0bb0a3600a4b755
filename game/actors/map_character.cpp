/*
 * Spawns one of two templates under the marker when the scene starts: a nonzero player number
 * picks man, while zero or a missing GameManager picks girl.
 */
#include "game/actors/map_character.h"

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/actors/map_singletons.h"
#include "game/core/game_manager.h"

namespace game {

void MapCharacter::Reflect(engine::TypeInfo<MapCharacter>& t) {
    t.Field("man", &MapCharacter::man);
    t.Field("girl", &MapCharacter::girl);
}

void MapCharacter::Start() {
    auto& w = world();
    auto* gm = FindSingleton<GameManager>(w);
    const int playerNo = gm ? gm->PlayerNo() : 0;
    const std::shared_ptr<engine::Template>& tpl = playerNo != 0 ? man : girl;
    if (!tpl) return;
    if (auto* go = w.Instantiate(*tpl, &transform())) {
        // Clears whatever local pose the template was saved with, so the copy stands exactly on
        // the marker.
        go->transform().SetLocalPosition(engine::vec::zero);
        go->transform().SetLocalRotation(engine::quat::Identity());
    }
}

ENGINE_REGISTER_COMPONENT(MapCharacter);

}  // namespace game
