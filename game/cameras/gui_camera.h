#pragma once
// GUICamera: holder of the GUI camera; lifts it by upCamera GUI units, scaled by the vertical
// resolution scale, once at start.
#include "engine/core/game_object.h"

namespace game {

class GUICamera : public engine::Behaviour {
  public:
    float upCamera = 0.0f;

    void Start() override;

    static void Reflect(engine::TypeInfo<GUICamera>& t);
};

}  // namespace game
