#pragma once
// A directional light: shines along its object's forward direction (+z of its rotation), colour
// × intensity. The brightest enabled one lights the scene; ambient light is in RenderSettings.
#include "engine/core/game_object.h"

namespace engine {

class Light : public Behaviour {
  public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<Light>& t);
};

// Scene-wide look: ambient light, distance fog and the sky gradient cameras clear to (clear
// flag Skybox). One per scene; without one the defaults below apply.
class RenderSettings : public Behaviour {
  public:
    Color ambientLight{0.42f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.75f, 0.85f, 0.95f, 1};
    float fogStartDistance = 30;  // metres, linear fog
    float fogEndDistance = 200;
    Color skyTopColor{0.22f, 0.45f, 0.85f, 1};
    Color skyHorizonColor{0.75f, 0.87f, 0.97f, 1};
    Color skyBottomColor{0.55f, 0.62f, 0.7f, 1};

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<RenderSettings>& t);
};

}  // namespace engine
