#pragma once
// Sample behaviour: starts one tween of its object when it starts (move, rotate, scale) and, at
// the end of every pass, steps the object's colour through `colors`, counts the passes and
// writes "<labelText><count>" into the text mesh of `label` (if set) in the new colour.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/ease.h"

namespace engine::samples {

class MotionTweener final : public Behaviour {
  public:
    std::string kind = "move";  // "move", "rotateAdd", "scale"
    Vector3 to{0, 0, 0};        // target position / scale, or degrees to turn by
    float time = 1;
    float delay = 0;
    EaseType easeType = EaseType::EaseOutBounce;
    LoopType loopType = LoopType::Loop;
    bool local = false;
    std::vector<Color> colors;
    Ref<GameObject> label;
    std::string labelText = "Passes: ";
    int passes = 0;

    void Start() override;
    void OnTweenPass();
    static void Reflect(TypeInfo<MotionTweener>& t);
};

}  // namespace engine::samples
