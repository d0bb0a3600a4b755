#pragma once
// GameLimitNumbers: a time or stroke limit shown with its title: strokes as a number, time as
// minutes and seconds on a four-digit counter with a separator in the middle (125.7 s: 2:05).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/gui/sprite.h"
#include "game/core/game_types.h"
#include "game/hud/number_counter.h"

namespace game {

class GameLimitNumbers final : public engine::Behaviour {
  public:
    // Designer fields.
    engine::Ref<engine::Sprite> titleSprite;
    engine::Ref<NumberCounter> timeNumbers;
    engine::Ref<NumberCounter> strokeNumbers;
    std::string timeTitleSpriteName;
    std::string strokeTitleSpriteName;
    engine::Ref<engine::GameObject> timeComma;

    static void Reflect(engine::TypeInfo<GameLimitNumbers>& t);

    void SetLimitType(LimitType type);
    void SetTime(float seconds);
    void SetStroke(int count);

    // The number a time of `seconds` shows: minutes x 100 + seconds, both truncated.
    static int TimeDigits(float seconds);
};

}  // namespace game
