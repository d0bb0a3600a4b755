#pragma once
// AutoScaleCanvasScrollGui: a scroll area (GuiRect) follows the view camera's scale when
// created: its position as AutoScaleCanvasGui's, its rectangle resized by the chosen mode; its
// scale stays, so the contents keep their size and more of them fit.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/ui/auto_scale_canvas_gui.h"

namespace game {

enum class ScrollScalingMode { UseMin = 0, UseMax = 1, UseBoth = 2, UseMin3D = 3, UseMax3D = 4 };

class AutoScaleCanvasScrollGui final : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> viewCamera;
    ScrollScalingMode scalingMode = ScrollScalingMode::UseMin;
    PositionScalingMode positionScalingMode = PositionScalingMode::Local;
    CanvasScalingCenter scalingCenter = CanvasScalingCenter::Left;  // kept for the data; no anchor step

    void Awake() override;
    static void Reflect(engine::TypeInfo<AutoScaleCanvasScrollGui>& t);
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ScrollScalingMode, "UseMin", "UseMax", "UseBoth", "UseMin3D", "UseMax3D");
