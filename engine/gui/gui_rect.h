#pragma once
// GuiRect: a rectangle in GUI units on an object (a scroll area, a panel that lays out its
// contents), centred on the transform by its pivot. Layout code reads and resizes it; nothing
// draws it.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

class GuiRect final : public Component {
  public:
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};  // (0, 0) bottom-left at the transform, (1, 1) top-right

    static void Reflect(TypeInfo<GuiRect>& t) {
        t.Field("size", &GuiRect::size);
        t.Field("pivot", &GuiRect::pivot);
    }
};

}  // namespace engine
