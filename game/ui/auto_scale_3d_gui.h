#pragma once
// AutoScale3DGUI: a 3D object that is part of the GUI (a model on a menu) follows the screen:
// its position by AppInfo's factors, its whole scale by the smaller (or the larger) factor,
// before the first frame.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace game {

enum class Scale3DMode { UseMin = 0, UseMax = 1 };
enum class Position3DMode { UseMin = 0, UseResolution = 1, UseMax = 2 };
enum class PositionScalingMode { Global = 0, Local = 1 };

class AutoScale3DGUI final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> viewCamera;
    Scale3DMode scalingMode = Scale3DMode::UseMin;
    Position3DMode positioningMode = Position3DMode::UseResolution;
    PositionScalingMode positionScalingMode = PositionScalingMode::Global;

    void Start() override;
    static void Reflect(engine::TypeInfo<AutoScale3DGUI>& t);
};

}  // namespace game

ENGINE_ENUM_NAMES(game::Scale3DMode, "UseMin", "UseMax");
ENGINE_ENUM_NAMES(game::Position3DMode, "UseMin", "UseResolution", "UseMax");
ENGINE_ENUM_NAMES(game::PositionScalingMode, "Global", "Local");
