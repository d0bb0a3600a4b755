/*
 * Turns the touches or the mouse state of a frame into press, hold and release calls on buttons.
 * Route sorts the input by phase: Began hit-tests and stores the button under the finger's id in
 * mCaptured, and Held and Ended then look only at that entry. A finger therefore stays with its
 * first button wherever it moves, and one that began on no button is ignored until it ends. Route
 * finishes by cancelling the captures whose finger was not seen this frame.
 */
#include "engine/gui/touch_router.h"

#include <set>

#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_system.h"

namespace engine {

Button* TouchRouter::HitTest(Vector2 gui) {
    Button* best = nullptr;
    int bestLayer = 0, bestOrder = 0;
    float bestZ = 0;
    for (Button* b : mGui.Buttons()) {
        if (!b->IsTouchable()) continue;
        GuiBounds box;
        if (!b->GetHitBounds(box) || !box.Contains(gui)) continue;
        int layer, order;
        float z;
        b->SortKey(layer, order, z);
        // Layer decides first, then order, then smaller z: layer 2 with order 0 beats layer 1 with
        // order 9. On a full tie the button listed first stays.
        bool better = !best || layer > bestLayer || (layer == bestLayer && order > bestOrder) ||
                      (layer == bestLayer && order == bestOrder && z < bestZ);
        if (better) {
            best = b;
            bestLayer = layer;
            bestOrder = order;
            bestZ = z;
        }
    }
    return best;
}

void TouchRouter::Began(GuiCamera& camera, int id, Vector2 screen) {
    Vector2 gui = camera.ScreenToGui(screen);
    Button* b = HitTest(gui);
    // When the topmost button is already pressed the touch is dropped; it does not fall through to
    // a button underneath.
    if (!b || b->IsPressed()) return;  // a button serves one finger at a time
    mCaptured[id] = Ref<Button>(b);
    b->Press(id, screen, gui);
}

void TouchRouter::Held(GuiCamera& camera, int id, Vector2 screen, float dt) {
    auto it = mCaptured.find(id);
    if (it == mCaptured.end()) return;
    Button* b = it->second.get();
    // The button may have gone or dropped its press since the last frame. Forgetting the finger
    // here means the rest of its movement does nothing.
    if (!b || !b->IsPressed()) {
        mCaptured.erase(it);
        return;
    }
    Vector2 gui = camera.ScreenToGui(screen);
    GuiBounds box;
    bool over = b->GetHitBounds(box) && box.Contains(gui);
    b->Hold(screen, gui, over, dt);
}

void TouchRouter::Ended(GuiCamera& camera, int id, Vector2 screen, bool canceled) {
    auto it = mCaptured.find(id);
    if (it == mCaptured.end()) return;
    // The reference is copied and the entry erased before Release, so code run by Release finds
    // the finger already free and cannot disturb an iterator in use here.
    Ref<Button> ref = it->second;
    mCaptured.erase(it);
    Button* b = ref.get();
    if (!b) return;
    Vector2 gui = camera.ScreenToGui(screen);
    GuiBounds box;
    bool over = b->GetHitBounds(box) && box.Contains(gui);
    b->Release(screen, gui, over, canceled);
}

void TouchRouter::Route(GuiCamera& camera, float dt) {
    Input& in = mGui.world().input();
    std::set<int> seen;
    // If the mouse makes touches, this branch is taken even with no touch present; otherwise the
    // same pointer could also be handled as a plain mouse.
    if (in.touchCount() > 0 || in.mouseMakesTouches) {
        for (const Touch& t : in.touches()) {
            seen.insert(t.fingerId);
            switch (t.phase) {
                case TouchPhase::Began:
                    Began(camera, t.fingerId, t.position);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    Held(camera, t.fingerId, t.position, dt);
                    break;
                case TouchPhase::Ended:
                    Ended(camera, t.fingerId, t.position, false);
                    break;
                case TouchPhase::Canceled:
                    Ended(camera, t.fingerId, t.position, true);
                    break;
            }
        }
    } else {
        Vector2 p = in.mousePosition();
        if (in.GetMouseButtonDown(0))
            Began(camera, kMouseId, p);
        else if (in.GetMouseButton(0))
            Held(camera, kMouseId, p, dt);
        // Not part of the chain above: a click pressed and released within one frame sets both
        // edges, and so runs Began and then Ended.
        if (in.GetMouseButtonUp(0)) Ended(camera, kMouseId, p, false);
        if (in.GetMouseButton(0) || in.GetMouseButtonUp(0)) seen.insert(kMouseId);
    }
    // A touch that vanished without ending (input cleared, focus lost) lets go of its button.
    std::vector<int> lost;
    // Ids are collected first because Ended erases from mCaptured, which would break this loop. A
    // held mouse press is also lost this way when real touches appear, since kMouseId is then not
    // in seen.
    for (auto& [id, ref] : mCaptured)
        if (!seen.count(id)) lost.push_back(id);
    for (int id : lost) {
        Button* b = mCaptured[id].get();
        // The (0, 0) is never used, as Ended returns early when the button is null.
        Vector2 where = b ? b->TouchScreenPosition() : Vector2(0, 0);
        Ended(camera, id, where, true);
    }
}

}  // namespace engine
