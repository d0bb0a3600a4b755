/*
 * Keeps the background map in step with the class held by the game manager. Start shows a map and
 * stores its class; Update polls the class and calls MapChange when it differs from the stored
 * one.
 */
#include "game/menus/course_select_map_change.h"

#include "game/core/game_manager.h"

namespace game {

// Falls back to Flat without a game manager too, so the result is always a playable class.
ClassType CourseSelectMapChange::CurrentClass() {
    auto* gm = GameManager::Instance(world());
    const ClassType c = gm ? gm->GetClassType() : ClassType::Num;
    return IsPlayableClass(c) ? c : ClassType::Flat;
}

void CourseSelectMapChange::Start() {
    mClassType = CurrentClass();
    MapChange(mClassType);
}

void CourseSelectMapChange::Update() {
    const ClassType c = CurrentClass();
    if (c == mClassType) return;
    MapChange(c);
    mClassType = c;
}

// The class's integer value is the index into maps, so the array must keep the enum's order; empty
// entries are skipped.
void CourseSelectMapChange::MapChange(ClassType classType) {
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i]) maps[i]->SetActive(int(i) == int(classType));
}

void CourseSelectMapChange::Reflect(engine::TypeInfo<CourseSelectMapChange>& t) {
    t.Field("maps", &CourseSelectMapChange::maps);
}

}  // namespace game

using game::CourseSelectMapChange;
ENGINE_REGISTER_COMPONENT(CourseSelectMapChange);
