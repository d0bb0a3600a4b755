#pragma once
// CourseSelectMapChange: the stage select's background map, one per course class, following the
// class the player has chosen (no class yet shows the Flat map).
#include <array>

#include "engine/core/world.h"
#include "game/core/game_types.h"

namespace game {

class CourseSelectMapChange final : public engine::Behaviour {
  public:
    std::array<engine::Ref<engine::GameObject>, 3> maps;  // Flat, UpDown, Special
    ClassType mClassType = ClassType::Num;

    void Start() override;
    void Update() override;
    void MapChange(ClassType classType);

    static void Reflect(engine::TypeInfo<CourseSelectMapChange>& t);

  private:
    ClassType CurrentClass();
};

}  // namespace game
