#pragma once
// MapCharacter: shows the other character on the course (the girl when the boy plays and the
// other way round), placed on this marker.
#include <memory>

#include "engine/core/component.h"

namespace engine {
struct Template;
}

namespace game {

class MapCharacter final : public engine::Behaviour {
  public:
    std::shared_ptr<engine::Template> man;
    std::shared_ptr<engine::Template> girl;

    static void Reflect(engine::TypeInfo<MapCharacter>& t);
    void Start() override;
};

}  // namespace game
