#pragma once
// AutoScaleCanvasGui: a rectangle element (GuiRect) laid out at the base resolution follows
// the view camera's scale when created: position per axis, local scale by the chosen mode, and
// the x position corrected so the element keeps its left (or right) edge where the layout put it.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/ui/auto_scale_3d_gui.h"

namespace game {

enum class CanvasScalingMode { UseMin = 0, UseMax = 1, UseMin3D = 2, UseMax3D = 3, UseIndividual = 4 };
enum class CanvasScalingCenter { Left = 0, Center = 1, Right = 2 };

class AutoScaleCanvasGui final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> viewCamera;  // none: the GUI camera
    CanvasScalingMode scalingMode = CanvasScalingMode::UseMin;
    PositionScalingMode positionScalingMode = PositionScalingMode::Local;
    CanvasScalingCenter scalingCenter = CanvasScalingCenter::Left;

    // The view camera's scale (visible size over native resolution) for the canvas scalers.
    static engine::Vector2 ViewScale(engine::World& world, const engine::Ref<engine::GameObject>& viewCamera);
    // Position step shared with the scroll scaler: x by rx, y by ry, z by rx (3D modes) or 1.125.
    static void ScalePosition(engine::Transform& t, PositionScalingMode mode, engine::Vector2 r, bool mode3D);

    void Awake() override;
    static void Reflect(engine::TypeInfo<AutoScaleCanvasGui>& t);
};

}  // namespace game

ENGINE_ENUM_NAMES(game::CanvasScalingMode, "UseMin", "UseMax", "UseMin3D", "UseMax3D", "UseIndividual");
ENGINE_ENUM_NAMES(game::CanvasScalingCenter, "Left", "Center", "Right");
