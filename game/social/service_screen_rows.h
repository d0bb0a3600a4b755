#pragma once
// The rows of the desktop game service's screens: lines of text cells under a root, rebuilt
// when the page changes. Shared by the leaderboard and achievement screens.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Transform;
class World;
}

namespace game {

struct ServiceCell {
    std::string text;
    float x = 0;                 // GUI units from the row's centre
    int align = 0;               // -1 left, 0 centre, 1 right edge at x
    engine::Color color{1, 1, 1, 1};
    int fontSize = 28;
    float y = 0;                 // GUI units above the row's line
};

// Removes the old rows below `root` and lays `rows` out downwards from its origin, `step` apart.
void BuildServiceRows(engine::World& world, engine::Transform& root,
                      const std::vector<std::vector<ServiceCell>>& rows, float step);

// The label of a stage's course for the screens ("Flat 3", "フラット 3").
std::string CourseLabel(engine::World& world, int missionNo);

inline constexpr engine::Color kMineColor{1.0f, 0.79f, 0.2f, 1};  // the player's own row: gold
inline constexpr engine::Color kDimColor{0.7f, 0.76f, 0.86f, 1};

}  // namespace game
