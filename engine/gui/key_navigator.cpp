/*
 * Moves a focus over the GUI's buttons with the direction keys, clicks the focused one on submit,
 * hands the back key to a button or a handler, and frames the focus with bars. Step does this in a
 * fixed order: back key, then focus or click, then DrawFrame. The candidates are gathered anew
 * each time they are needed, since a button may have been covered, disabled or destroyed
 * meanwhile. A pointer press clears mShown but keeps mFocus, so the keys resume where they left
 * off.
 */
#include "engine/gui/key_navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/gui/touch_router.h"
#include "engine/input/input.h"

namespace engine {

namespace {
constexpr int kBars = 8;  // four dark edges under four bright ones
}

KeyNavigator::KeyNavigator(GuiSystem& gui) : mGui(gui) {}

int KeyNavigator::AddBackHandler(BackHandler handler, Component* owner) {
    // A handler lives as long as its owner: Step drops those whose owner is gone before the back
    // key is looked at, so one added with a null owner never runs.
    mHandlers.push_back({mNextId, std::move(handler), Ref<Component>(owner)});
    return mNextId++;
}

void KeyNavigator::RemoveBackHandler(int id) {
    mHandlers.erase(std::remove_if(mHandlers.begin(), mHandlers.end(), [id](const Handler& h) { return h.id == id; }),
                    mHandlers.end());
}

// Asks the touch router what a touch on the middle of the hit box would reach. A button covered at
// its middle is out of the keys' reach even if its edges show, and an empty box counts as covered.
bool KeyNavigator::Uncovered(Button& b) {
    GuiBounds box;
    if (!b.GetHitBounds(box) || box.size.x <= 0 || box.size.y <= 0) return false;
    return mGui.router().HitTest(Vector2(box.center.x, box.center.y)) == &b;
}

std::vector<Button*> KeyNavigator::Candidates() {
    std::vector<Button*> out;
    for (Button* b : mGui.Buttons())
        if (b->IsTouchable() && b->focusable && b->HasAction() && Uncovered(*b)) out.push_back(b);
    return out;
}

Button* KeyNavigator::First(const std::vector<Button*>& candidates) const {
    // Reading order: the highest row first, then from the left.
    Button* best = nullptr;
    Vector3 at{0, 0, 0};
    for (Button* b : candidates) {
        GuiBounds box;
        b->GetHitBounds(box);
        const Vector3 c = box.center;
        const float row = std::max(box.size.y, 1.0f) * 0.5f;
        // Half the candidate's height decides what counts as one row. With the best at (300, 100)
        // and a candidate 40 high, one at (100, 110) wins as further left in the same row, and one
        // at y 130 wins as higher whatever its x.
        if (!best || c.y > at.y + row || (std::abs(c.y - at.y) <= row && c.x < at.x)) best = b, at = c;
    }
    return best;
}

Button* KeyNavigator::Nearest(const std::vector<Button*>& candidates, NavDirection d) const {
    Button* from = mFocus.get();
    if (!from) return First(candidates);
    GuiBounds origin;
    from->GetHitBounds(origin);
    const Vector2 dir = d == NavDirection::Up     ? Vector2(0, 1)
                        : d == NavDirection::Down ? Vector2(0, -1)
                        : d == NavDirection::Left ? Vector2(-1, 0)
                                                  : Vector2(1, 0);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : candidates) {
        if (b == from) continue;
        GuiBounds box;
        b->GetHitBounds(box);
        const Vector2 delta(box.center.x - origin.center.x, box.center.y - origin.center.y);
        const float along = delta.x * dir.x + delta.y * dir.y;
        // Skips buttons behind the focus or level with it, such as the neighbours in its row when
        // going up.
        if (along <= 1.0f) continue;
        // The sideways distance, which counts double in the score. Going right from (0, 0), a
        // button at (100, 0) scores 100 and one at (60, 40) scores 60 + 2 * 40 = 140, so the first
        // is taken.
        const float across = std::abs(delta.x * dir.y - delta.y * dir.x);
        // Straight ahead wins over a nearer button far to the side.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    // With nothing that way the focus stays put; it does not wrap round.
    return best ? best : from;
}

void KeyNavigator::Click(Button& b, GuiCamera& camera) {
    if (b.IsPressed()) return;  // a finger or the mouse has it
    if (b.OnNudgeLeft.Count() || b.OnNudgeRight.Count()) return;  // a slider moves by Left and Right
    GuiBounds box;
    if (!b.GetHitBounds(box)) return;
    const Vector2 gui(box.center.x, box.center.y);
    const Vector2 screen = camera.GuiToScreen(box.center);
    // Press may run code that destroys the button, so the reference tells whether there is still
    // one to release.
    Ref<Button> self(&b);
    b.Press(kKeyId, screen, gui);
    if (self) b.Release(screen, gui, true, false);
}

void KeyNavigator::Back(GuiCamera& camera) {
    Button* top = nullptr;
    int topLayer = 0, topOrder = 0;
    float topZ = 0;
    for (Button* b : mGui.Buttons()) {
        if (!b->backKey || !b->IsTouchable() || !Uncovered(*b)) continue;
        int layer, order;
        float z;
        b->SortKey(layer, order, z);
        // The frontmost button wins: higher layer, then higher order, then smaller z, matching the
        // drawing order.
        if (!top || layer > topLayer || (layer == topLayer && order > topOrder) ||
            (layer == topLayer && order == topOrder && z < topZ))
            top = b, topLayer = layer, topOrder = order, topZ = z;
    }
    // The button uses up the back key even when Click declines, for instance because a finger
    // holds it; the handlers are not asked then.
    if (top) {
        Click(*top, camera);
        return;
    }
    // The handler added last is asked first, and asking stops at the first that returns true.
    // Those whose owner is inactive or disabled are passed over.
    for (auto it = mHandlers.rbegin(); it != mHandlers.rend(); ++it) {
        Component* owner = it->owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) continue;
        if (auto* behaviour = dynamic_cast<Behaviour*>(owner); behaviour && !behaviour->enabled()) continue;
        BackHandler fn = it->fn;  // the handler may add or remove handlers
        if (fn()) return;
    }
}

void KeyNavigator::Step(GuiCamera& camera) {
    Input& in = mGui.world().input();
    mHandlers.erase(std::remove_if(mHandlers.begin(), mHandlers.end(), [](const Handler& h) { return !h.owner; }),
                    mHandlers.end());
    // A finger or the mouse takes over from the keys.
    bool pointer = in.GetMouseButtonDown(0);
    for (const Touch& t : in.touches()) pointer = pointer || t.phase == TouchPhase::Began;
    if (pointer) mShown = false;

    // One press, one back: a key held over frames that were never begun (tests) stays one press.
    const bool backHeld = in.GetKey("escape") || in.GetPadButton("b");
    if (in.BackKeyDown() && !mBackHeld) Back(camera);
    mBackHeld = backHeld;

    static const NavDirection kDirs[] = {NavDirection::Up, NavDirection::Down, NavDirection::Left, NavDirection::Right};
    const bool submit = in.SubmitDown();
    bool moved = false;
    for (NavDirection d : kDirs) moved = moved || in.NavigateDown(d);
    // While the frame is shown this runs without a key press too, so the focus leaves a button
    // that can no longer be used.
    if (submit || moved || mShown) {
        std::vector<Button*> candidates = Candidates();
        Button* focus = mFocus.get();
        if (focus && std::find(candidates.begin(), candidates.end(), focus) == candidates.end()) focus = nullptr;
        mFocus = Ref<Button>(focus);
        if (candidates.empty()) {
            // mShown is left alone: if it was set, the first candidate to return gets the focus
            // and the frame at once.
            mFocus = Ref<Button>();
        } else if (submit) {
            // A lone button (a dialog's OK) is pressed at once; otherwise the first press shows
            // where the focus is.
            if (!mShown && candidates.size() > 1) {
                mFocus = Ref<Button>(focus ? focus : First(candidates));
                mShown = true;
            } else {
                Button* target = focus ? focus : First(candidates);
                mShown = true;
                // Stored before the click, which may destroy the button: mFocus then turns empty
                // by itself, whereas a reference made afterwards would start from a dangling
                // pointer.
                mFocus = Ref<Button>(target);
                Click(*target, camera);
            }
        } else {
            for (NavDirection d : kDirs) {
                if (!in.NavigateDown(d)) continue;
                bool horizontal = d == NavDirection::Left || d == NavDirection::Right;
                // A handler on either side claims both Left and Right, so the direction keys leave
                // a slider only by Up or Down. With the frame hidden, the press shows it first and
                // nudges nothing.
                if (focus && mShown && horizontal && (focus->OnNudgeLeft.Count() || focus->OnNudgeRight.Count())) {
                    Ref<Button> self(focus);
                    (d == NavDirection::Left ? focus->OnNudgeLeft : focus->OnNudgeRight).Invoke(*focus);
                    continue;
                }
                // With the frame hidden, a press only shows it, at the old focus or the first
                // button. Nearest starts from mFocus, so Up and Right in one frame make two steps.
                mFocus = Ref<Button>(!mShown || !focus ? (focus ? focus : First(candidates)) : Nearest(candidates, d));
                mShown = true;
            }
            // Reached without a key as well: when the focused button dropped out of the
            // candidates, the first one takes over.
            if (!mFocus) mFocus = Ref<Button>(First(candidates));
        }
    }
    DrawFrame(camera);
}

void KeyNavigator::DrawFrame(GuiCamera&) {
    Button* focus = FocusShown() ? mFocus.get() : nullptr;
    GuiBounds box;
    if (focus && !focus->GetHitBounds(box)) focus = nullptr;
    const Json& settings = mGui.world().settings().Section("gui");
    const std::string spriteName =
        settings.is_object() && settings.contains("focusSprite") && settings["focusSprite"].is_string()
            ? settings["focusSprite"].get<std::string>()
            : std::string();
    // Without a "focusSprite" setting no frame is drawn, though the focus still moves and clicks.
    if (spriteName.empty()) return;
    // The bars are made at the first focus shown and then only hidden or moved; if the frame
    // object is destroyed, the reference turns empty and they are made again.
    if (!mFrame) {
        if (!focus) return;
        GameObject& frame = mGui.world().CreateGameObject("KeyFocus");
        for (int i = 0; i < kBars; ++i) {
            GameObject& bar = mGui.world().CreateGameObject("Bar" + std::to_string(i), &frame.transform());
            bar.AddComponent<Sprite>()->SetSprite(spriteName);
        }
        mFrame = Ref<GameObject>(&frame);
    }
    GameObject& frame = *mFrame;
    if (!focus) {
        if (frame.activeSelf()) frame.SetActive(false);
        return;
    }
    if (!frame.activeSelf()) frame.SetActive(true);
    int layer, order;
    float z;
    focus->SortKey(layer, order, z);
    float width = 7;
    if (settings.contains("focusWidth") && settings["focusWidth"].is_number()) width = settings["focusWidth"].get<float>();
    Color bright{1.0f, 0.84f, 0.2f, 1.0f};
    if (settings.contains("focusColor") && settings["focusColor"].is_array() && settings["focusColor"].size() == 4)
        bright = Color(settings["focusColor"][0].get<float>(), settings["focusColor"][1].get<float>(),
                       settings["focusColor"][2].get<float>(), settings["focusColor"][3].get<float>());
    // A slow pulse, in real time: the menus pause the game.
    const float pulse = 0.88f + 0.12f * std::sin(float(mGui.world().time().unscaledTime) * 6.0f);
    const float gap = width;  // clear of the button's face
    // The distance from the button's centre to the middle line of the bars, which lies one bar
    // width outside the hit box.
    const Vector3 half = box.size * 0.5f + Vector3(gap, gap, 0);
    for (int i = 0; i < kBars; ++i) {
        Transform* t = frame.transform().GetChild(i);
        if (!t) continue;
        auto* s = t->gameObject().GetComponent<Sprite>();
        // Bars 0 to 3 are the dark outline and 4 to 7 the bright ones, each four in the same edge
        // order: bar 6 is the bright left one.
        const bool outline = i < 4;
        const float w = outline ? width + 4 : width;
        const int edge = i % 4;  // top, bottom, left, right
        const bool across = edge < 2;
        const Vector2 frameSize = s->FrameSize();
        if (frameSize.x <= 0 || frameSize.y <= 0) continue;
        // The extra w closes the corners. For a box 100 wide and width 7, half.x is 57, so the
        // bright top bar is 114 + 7 = 121 long and reaches the outer edges of the side bars.
        const float len = (across ? half.x : half.y) * 2 + w;
        s->scale = across ? Vector3(len / frameSize.x, w / frameSize.y, 1) : Vector3(w / frameSize.x, len / frameSize.y, 1);
        s->sortingLayer = mGui.SortingLayerName(layer);
        // Above the button's own order, with the bright bars over the dark ones.
        s->orderInLayer = order + (outline ? 1 : 2);
        // The pulse swings between 0.76 and 1.0 about once a second and changes only the opacity.
        s->color = outline ? Color(0.1f, 0.1f, 0.2f, 0.8f * pulse) : Color(bright.r, bright.g, bright.b, bright.a * pulse);
        const Vector3 c = box.center;
        const Vector3 at = edge == 0   ? Vector3(c.x, c.y + half.y, z)
                           : edge == 1 ? Vector3(c.x, c.y - half.y, z)
                           : edge == 2 ? Vector3(c.x - half.x, c.y, z)
                                       : Vector3(c.x + half.x, c.y, z);
        t->SetPosition(at);
    }
}

}  // namespace engine
