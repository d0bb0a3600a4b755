/*
 * Shows and hides the parts of a mission label, then lays the visible ones out as centred rows.
 * Callers first set words and numbers with Show and Hide, then call CenterLines, since the layout
 * counts only what is visible at that moment. Each row is measured in full before anything moves.
 * Nothing is stored between calls.
 */
#include "game/menus/course_label.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/sprite.h"

namespace game::course_label {

void Hide(const engine::Ref<engine::Sprite>& sprite) {
    if (sprite) sprite->gameObject().SetActive(false);
}
void Hide(const engine::Ref<NumberCounterPort>& number) {
    if (number) number->gameObject().SetActive(false);
}
void Show(const engine::Ref<engine::Sprite>& sprite) {
    if (sprite) sprite->gameObject().SetActive(true);
}
// An empty name still shows the sprite, with the picture it already has, so the empty result of
// NameAt can be passed straight in.
void Show(const engine::Ref<engine::Sprite>& sprite, const std::string& name) {
    if (!sprite) return;
    sprite->gameObject().SetActive(true);
    if (!name.empty()) sprite->SetSprite(name);
}
void Show(const engine::Ref<NumberCounterPort>& number, int value) {
    if (!number) return;
    number->gameObject().SetActive(true);
    number->SetNum(value);
}

// A negative or too large index is logged and gives an empty string instead of reading outside the
// list.
std::string NameAt(engine::World& world, const std::vector<std::string>& names, int index, const char* listName) {
    // An empty entry is a value the scene gives no word on purpose.
    if (index >= 0 && index < int(names.size())) return names[size_t(index)];
    world.log().Errorf("mission label: {} has no entry {} ({} entries)", listName, index, names.size());
    return {};
}

// Any count other than 2, 3 or 4 gives null, even with the other two conditions met.
const char* RunPicture(LimitType limit, bool continuityStrike, int clearNum) {
    if (!continuityStrike || limit != LimitType::Stroke) return nullptr;
    switch (clearNum) {
        case 2:
            return "03_get_the_double";
        case 3:
            return "03_get_the_turkey";
        case 4:
            return "03_get_the_fourth";
        default:
            return nullptr;
    }
}

// A hidden parent hides the entry too. An entry with no sprite of its own, such as a number, is
// judged by its active state alone.
bool IsShown(engine::GameObject& entry) {
    if (!entry.activeInHierarchy()) return false;
    if (auto* s = entry.GetComponent<engine::Sprite>()) return s->rendererEnabled;
    return true;
}

Extent ExtentOf(engine::GameObject& entry) {
    if (auto* s = entry.GetComponent<engine::Sprite>()) {
        const engine::GuiBounds b = s->GetBounds();
        return {b.min().x, b.max().x};
    }
    // A number: the span of its shown digits, in the entry's own space.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    // Each digit's bounds are scaled and shifted by its local position. Digits at x 0 and 20 with
    // bounds -10 to 10 and scale 1 give -10 to 30, a width of 40.
    for (engine::Transform* child : entry.transform().children()) {
        auto* digit = child->gameObject().GetComponent<engine::Sprite>();
        if (!digit || !child->gameObject().activeSelf() || !digit->rendererEnabled) continue;
        const engine::GuiBounds b = digit->GetBounds();
        const float x = child->localPosition().x;
        const float sx = child->localScale().x;
        lo = std::min(lo, x + b.min().x * sx);
        hi = std::max(hi, x + b.max().x * sx);
    }
    // With no digit counted, hi is still below lo; a zero extent keeps those start values out of
    // the row's total.
    if (hi < lo) return {0, 0};
    return {lo, hi};
}

void SetCenterAligned(const Line& target_sprite, engine::Vector3 markPoint) {
    std::vector<std::pair<engine::GameObject*, Extent>> shown;
    float total = 0;
    for (const auto& e : target_sprite) {
        if (!e || !IsShown(*e)) continue;
        const Extent ext = ExtentOf(*e);
        shown.emplace_back(e.get(), ext);
        total += ext.Width();
    }
    if (shown.empty()) return;
    // Entries 40 and 60 wide around x 100 start at 100 - 50 = 50 and end at 150. markPoint.x is
    // used as a local x, so the point and the entries must share one coordinate space.
    float x = markPoint.x - total / 2;
    for (auto& [go, ext] : shown) {
        // The entry's left edge goes to x (for a centred sprite: its centre to x + width / 2).
        engine::Transform& t = go->transform();
        const engine::Vector3 p = t.localPosition();
        // Subtracting lo allows for the origin's place inside the entry: with x 50 and lo -20 the
        // origin goes to 70, and the left edge lands on 50.
        t.SetLocalPosition({x - ext.lo, p.y, p.z});
        x += ext.Width();
    }
}

// A missing or unset point leaves its line where it stands.
void CenterLines(const Line& line1, const Line& line2, const std::vector<engine::Ref<engine::Transform>>& points) {
    if (points.size() > 0 && points[0]) SetCenterAligned(line1, points[0]->localPosition());
    if (points.size() > 1 && points[1]) SetCenterAligned(line2, points[1]->localPosition());
}

}  // namespace game::course_label
