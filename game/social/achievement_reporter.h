#pragma once
// When a stage ends, the play counters of the save data move on and every achievement they
// reach is reported to the game service. The names returned are the achievements to announce in
// the result screen's notice window: each is announced once (the save's per-achievement flags
// remember it), and only while the player is signed in, when the report really goes out.
#include <string>
#include <vector>

#include "game/core/game_types.h"

namespace game {

class GameManager;
class SocialManager;

// What one stage added, as the stage controller counted it.
struct StagePlayFigures {
    ClassType classType = ClassType::Flat;
    bool cleared = false;
    bool firstClear = false;  // the course had never been cleared before
    int score = 0;
    int strikes = 0;
    int spares = 0;
    int pinsDown = 0;
    int goldPins = 0;
};

// Call once per stage end, after the clear has been recorded and before the save. Adds the
// stage's strikes, spares and gold pins to the player's counters (pins and plays are counted as
// they happen), reports, and returns the names to announce.
std::vector<std::string> ReportStageAchievements(SocialManager& social, GameManager& gm, const StagePlayFigures& stage);

}  // namespace game
