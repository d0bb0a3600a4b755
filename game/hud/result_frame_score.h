#pragma once
// ResultFrameScore: the result screen's figures under the frame limit: strikes, spares, and the
// stage's frame boxes laid out on up to two centred lines.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"
#include "game/menus/course_label.h"

namespace game {

class ResultFrameScore : public engine::Behaviour {
  public:
    engine::Ref<NumberCounterPort> strikeNum;
    engine::Ref<NumberCounterPort> spareNum;
    // The ten frame boxes of the stage's sheet, in box order: a box is its sprite, or an object
    // whose child sprites (its face) give its size.
    course_label::Line frameSprite;
    int dispOneLine = 5;                                   // boxes per line

    static void Reflect(engine::TypeInfo<ResultFrameScore>& t);

    void SetScore();
    // Lays the shown sprites out in lines of dispOneLine, each line centred on markPoint's x and
    // the lines together centred on its y. Hidden sprites take no room.
    void SetCenterAligned(const course_label::Line& target_sprite, engine::Vector3 markPoint);
};

}  // namespace game
