#pragma once
// ResultFrameScore: the result screen's figures under the frame limit: strikes, spares, and the
// stage's frame boxes laid out on up to two centred lines.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/hud/hud_widget_ports.h"

namespace engine {
class Sprite;
}

namespace game {

class ResultFrameScore : public engine::Behaviour {
  public:
    engine::Ref<NumberCounterPort> strikeNum;
    engine::Ref<NumberCounterPort> spareNum;
    std::vector<engine::Ref<engine::Sprite>> frameSprite;  // the ten frame boxes, in box order
    int dispOneLine = 5;                                   // boxes per line

    static void Reflect(engine::TypeInfo<ResultFrameScore>& t);

    void SetScore();
    // Lays the shown sprites out in lines of dispOneLine, each line centred on markPoint's x and
    // the lines together centred on its y. Hidden sprites take no room.
    void SetCenterAligned(const std::vector<engine::Ref<engine::Sprite>>& target_sprite, engine::Vector3 markPoint);
};

}  // namespace game
