/*
 * Registers the course with the stage flow and reads the course number from the object's name.
 */
#include "game/actors/map.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/actors/map_singletons.h"
#include "game/stage/stage_flow_base.h"

namespace game {

void Map::Reflect(engine::TypeInfo<Map>& t) {
    t.Field("ballAutoCurveStartTime", &Map::ballAutoCurveStartTime);
    t.Field("ballAutoCurveAddRandomTime", &Map::ballAutoCurveAddRandomTime);
}

int Map::ParseMapNo(std::string_view name) {
    const size_t at = name.find("Map");
    // Three characters must follow "Map": "Map05" is too short and gives -1, while "Map0123" gives
    // 12 because later characters are ignored.
    if (at == std::string_view::npos || at + 6 > name.size()) return -1;
    int n = 0;
    for (size_t i = at + 3; i < at + 6; ++i) {
        // The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

void Map::Awake() {
    auto& w = world();
    // Registration comes before parsing, so MapNo is still 0 while RegisterMap runs.
    if (auto* s = FindSingleton<StageFlowBase>(w)) s->RegisterMap(this);
    const int n = ParseMapNo(gameObject().name);
    if (n < 0) {
        w.log().Error("MapNo Error");
        mMapNo = 0;
    } else {
        mMapNo = n;
    }
}

ENGINE_REGISTER_COMPONENT(Map);

}  // namespace game
