#pragma once
// What the four mission composers share: showing a word sprite by name, a number, the run-mission
// pictures, and centring a line of shown words on a point.
//
// A line is a list of scene objects: a word sprite, or a number whose digits are child sprites.
// Only shown entries (active in the scene, with their sprite's renderer on) take room.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/core/game_types.h"
#include "game/hud/hud_widget_ports.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
class World;
}  // namespace engine

namespace game::course_label {

using Line = std::vector<engine::Ref<engine::GameObject>>;

void Hide(const engine::Ref<engine::Sprite>& sprite);
void Hide(const engine::Ref<NumberCounterPort>& number);
void Show(const engine::Ref<engine::Sprite>& sprite);
void Show(const engine::Ref<engine::Sprite>& sprite, const std::string& name);
void Show(const engine::Ref<NumberCounterPort>& number, int value);

// The entry of a name list for an enumeration value; empty, with one error line naming the list,
// when the value has no entry.
std::string NameAt(engine::World& world, const std::vector<std::string>& names, int index, const char* listName);

// A mission that counts consecutive strikes under a stroke limit and wants 2, 3 or 4 of them is one
// picture: "03_get_the_double", "03_get_the_turkey" or "03_get_the_fourth"; null otherwise.
const char* RunPicture(LimitType limit, bool continuityStrike, int clearNum);

// The room an entry takes on its line, from its own origin: its sprite's bounds, or the span of
// its shown child sprites (the digits of a number).
struct Extent {
    float lo = 0, hi = 0;
    float Width() const { return hi - lo; }
};
Extent ExtentOf(engine::GameObject& entry);
bool IsShown(engine::GameObject& entry);

// Places the shown entries side by side, in order, the whole row centred on markPoint's x; each
// keeps its own y and z. An empty line is left alone.
void SetCenterAligned(const Line& target_sprite, engine::Vector3 markPoint);

// Centres line 1 on the first point and line 2 on the second (local positions).
void CenterLines(const Line& line1, const Line& line2, const std::vector<engine::Ref<engine::Transform>>& points);

}  // namespace game::course_label
