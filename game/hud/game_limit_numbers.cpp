/*
 * Picks the title and counter for a stroke or time limit and turns seconds into the number the
 * time counter shows. SetLimitType only switches objects on, so the counters and the separator
 * have to start inactive, and any other limit type changes nothing. SetTime and SetStroke supply
 * the values separately.
 */
#include "game/hud/game_limit_numbers.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace game {

void GameLimitNumbers::Reflect(engine::TypeInfo<GameLimitNumbers>& t) {
    t.Field("titleSprite", &GameLimitNumbers::titleSprite);
    t.Field("timeNumbers", &GameLimitNumbers::timeNumbers);
    t.Field("strokeNumbers", &GameLimitNumbers::strokeNumbers);
    t.Field("timeTitleSpriteName", &GameLimitNumbers::timeTitleSpriteName);
    t.Field("strokeTitleSpriteName", &GameLimitNumbers::strokeTitleSpriteName);
    t.Field("timeComma", &GameLimitNumbers::timeComma);
}
ENGINE_REGISTER_COMPONENT(GameLimitNumbers);

void GameLimitNumbers::SetLimitType(LimitType type) {
    if (type == LimitType::Stroke) {
        if (titleSprite) titleSprite->SetSprite(strokeTitleSpriteName);
        if (strokeNumbers) strokeNumbers->SetActive(true);
    } else if (type == LimitType::Time) {
        if (titleSprite) titleSprite->SetSprite(timeTitleSpriteName);
        if (timeNumbers) timeNumbers->SetActive(true);
        if (timeComma) timeComma->SetActive(true);
    }
}

int GameLimitNumbers::TimeDigits(float seconds) {
    // Truncation keeps the seconds place below 60: 59.9 s gives 59, where rounding would give 60.
    // From 6000 s on, the result needs five digits.
    const float minutes = std::trunc(seconds / 60.0f);
    const float rest = std::trunc(std::fmod(seconds, 60.0f));
    return int(minutes) * 100 + int(rest);
}

void GameLimitNumbers::SetTime(float seconds) {
    if (timeNumbers) timeNumbers->SetNum(TimeDigits(seconds));
}

void GameLimitNumbers::SetStroke(int count) {
    if (strokeNumbers) strokeNumbers->SetNum(count);
}

}  // namespace game
