/*
 * Turns a touch on a GUI object into down, auto-fire, up and click events, delivered first to C++
 * subscribers and then as a named message to the target object. Press starts a touch, Hold runs
 * while it lasts and Release ends it; they share the pressed flag, so Hold and Release do nothing
 * without a Press before them. Handlers run in the middle of these steps and may destroy the
 * button, so a Ref to it is tested before the message is sent.
 */
#include "engine/gui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"

namespace engine {

int ButtonEvent::Subscribe(Handler handler, Component* owner) {
    int id = mNextId++;
    // The owned flag tells a handler given no owner from one whose owner has since been destroyed,
    // as the reference alone is empty in both cases.
    mHandlers.push_back({id, std::move(handler), owner != nullptr, Ref<Component>(owner)});
    return id;
}

void ButtonEvent::Unsubscribe(int id) {
    std::erase_if(mHandlers, [id](const Entry& e) { return e.id == id; });
}

void ButtonEvent::Invoke(Button& source) {
    std::erase_if(mHandlers, [](const Entry& e) { return e.owned && !e.owner; });
    // A handler may subscribe or unsubscribe; call a snapshot.
    std::vector<Entry> calls = mHandlers;
    for (Entry& e : calls) {
        // An earlier handler of this same round may have destroyed the owner after the clean-up
        // above, so it is tested again. A handler unsubscribed during the round is still in the
        // snapshot and gets this call.
        if (e.owned && !e.owner) continue;
        e.handler(source);
    }
}

void Button::Awake() {
    GuiSystem::Of(world()).Register(*this);
}

void Button::Start() {
    // Names set by the designer must exist on the target: say so once, at load time.
    if (GameObject* t = targetObject.get()) {
        for (auto [field, method] : {std::pair{"messageName", &messageName},
                                     {"downMessageName", &downMessageName},
                                     {"upMessageName", &upMessageName},
                                     {"autoFireMessageName", &autoFireMessageName}})
            if (!method->empty())
                world().CheckMessageTarget(t, *method, "Button '" + gameObject().name + "' " + field);
    }
}

void Button::OnDisable() {
    // Over is false and canceled is true, so a button disabled under a finger still reports up but
    // not click.
    if (mPressed) Release(mScreenPos, mGuiPos, false, true);
}

bool Button::IsTouchable() const {
    return enabled() && gameObject().activeInHierarchy() && !gameObject().IsDestroyPending();
}

bool Button::HasAction() const {
    return !messageName.empty() || !downMessageName.empty() || !upMessageName.empty() ||
           !autoFireMessageName.empty() || OnClick.Count() || OnDown.Count() || OnUp.Count() ||
           OnAutoFire.Count() || OnNudgeLeft.Count() || OnNudgeRight.Count();
}

namespace {
// A missing z reads as 0, and out is left unchanged when the shape does not fit.
bool ReadVector(const Json& j, Vector3& out) {
    if (j.is_array() && j.size() >= 2) {
        out = Vector3(j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f);
        return true;
    }
    if (j.is_object() && j.contains("x") && j.contains("y")) {
        out = Vector3(j["x"].get<float>(), j["y"].get<float>(), j.value("z", 0.0f));
        return true;
    }
    return false;
}

// A BoxCollider from the physics module, read through its reflected fields so the GUI does not
// depend on physics.
bool ColliderBox(GameObject& go, Vector3& center, Vector3& size) {
    for (Component* c : go.GetComponents<Component>()) {
        const ComponentTypeInfo* info = c->GetTypeInfo();
        if (!info || info->name != "BoxCollider") continue;
        const auto* fc = info->FindField("center");
        const auto* fs = info->FindField("size");
        if (!fs) continue;
        WriteContext ctx;
        center = Vector3(0);
        if (fc) ReadVector(fc->write(c, ctx), center);
        return ReadVector(fs->write(c, ctx), size);
    }
    return false;
}
}  // namespace

bool Button::GetHitBounds(GuiBounds& out) {
    Vector3 center, size;
    bool found = false;
    // Both sides must be positive; 50 x 0 falls through to the collider or sprite.
    if (hitBoxSize.x > 0 && hitBoxSize.y > 0) {
        center = Vector3(hitBoxCenter, 0);
        size = Vector3(hitBoxSize, 0);
        found = true;
    } else if (ColliderBox(gameObject(), center, size)) {
        found = true;
    } else if (auto* s = GetComponent<Sprite>(); s && s->HasFrame()) {
        GuiBounds b = s->GetBounds();
        center = b.center;
        size = b.size;
        found = true;
    }
    if (!found) {
        if (!mWarnedNoHitBox) {
            mWarnedNoHitBox = true;
            world().log().Warningf("Button '{}' has no hit box (hitBoxSize, BoxCollider or Sprite)",
                                   gameObject().name);
        }
        return false;
    }
    // Only the centre goes through the full transform; the size takes the scale alone, so the box
    // stays axis-aligned on a turned button. The absolute value keeps a mirrored one valid: 100 x
    // 40 under scale (-2, 1) gives 200 x 40.
    Vector3 s = transform().lossyScale();
    out.center = transform().TransformPoint(center);
    out.size = Vector3(std::abs(size.x * s.x), std::abs(size.y * s.y), 0);
    return true;
}

void Button::SortKey(int& layer, int& order, float& z) {
    GuiSystem& gui = GuiSystem::Of(world());
    z = transform().position().z;
    if (auto* s = GetComponent<Sprite>()) {
        layer = gui.SortingLayerIndex(s->sortingLayer);
        order = s->orderInLayer;
    } else if (auto* t = GetComponent<TextMesh>()) {
        layer = gui.SortingLayerIndex(t->sortingLayer);
        order = t->orderInLayer;
    } else {
        layer = gui.SortingLayerIndex("Default");
        order = 0;
    }
}

void Button::Send(const std::string& method) {
    if (method.empty()) return;
    if (GameObject* t = targetObject.get()) world().SendMessage(*t, method);
}

void Button::Press(int touchId, Vector2 screen, Vector2 gui) {
    Ref<Button> self(this);
    mPressed = true;
    mOver = true;
    mTouchId = touchId;
    mScreenPos = screen;
    mGuiPos = gui;
    mHeld = 0;
    // Held time at which auto-fire is next due; a negative delay counts as 0, which fires on the
    // first Hold.
    mNextFire = std::max(0.0f, autoFireDelay);
    OnDown.Invoke(*this);
    if (self) Send(downMessageName);
}

void Button::Hold(Vector2 screen, Vector2 gui, bool over, float dt) {
    if (!mPressed) return;
    Ref<Button> self(this);
    mScreenPos = screen;
    mGuiPos = gui;
    mOver = over;
    mHeld += dt;
    if (!autoFire) return;
    // The floor makes each round of the loop below advance, so an interval of 0 cannot keep it
    // running forever.
    float interval = std::max(autoFireInterval, 0.01f);
    // A small tolerance so a 0.1 s interval at 60 frames per second does not drift by a frame.
    while (mPressed && self && mHeld + 1e-4f >= mNextFire) {
        // One long frame can owe several shots: with delay 0.4 and interval 0.1, a first Hold of
        // 0.65 s fires for 0.4, 0.5 and 0.6 and leaves 0.7 as the next. The pressed flag is read
        // each round because a handler may disable the button, which releases it.
        mNextFire += interval;
        OnAutoFire.Invoke(*this);
        if (self) Send(autoFireMessageName);
    }
}

void Button::Release(Vector2 screen, Vector2 gui, bool over, bool canceled) {
    if (!mPressed) return;
    Ref<Button> self(this);
    // Cleared before any handler runs, so one that disables the button re-enters Release through
    // OnDisable and returns at once instead of sending up twice.
    mPressed = false;
    mScreenPos = screen;
    mGuiPos = gui;
    mOver = false;
    OnUp.Invoke(*this);
    if (!self) return;
    Send(upMessageName);
    if (!self || canceled || !over) return;
    OnClick.Invoke(*this);
    if (self) Send(messageName);
}

void Button::Reflect(TypeInfo<Button>& t) {
    t.Field("targetObject", &Button::targetObject);
    t.Field("messageName", &Button::messageName);
    t.Field("downMessageName", &Button::downMessageName);
    t.Field("upMessageName", &Button::upMessageName);
    t.Field("autoFireMessageName", &Button::autoFireMessageName);
    t.Field("autoFire", &Button::autoFire);
    t.Field("autoFireDelay", &Button::autoFireDelay);
    t.Field("autoFireInterval", &Button::autoFireInterval);
    t.Field("hitBoxSize", &Button::hitBoxSize);
    t.Field("hitBoxCenter", &Button::hitBoxCenter);
    t.Field("focusable", &Button::focusable);
    t.Field("backKey", &Button::backKey);
}

}  // namespace engine

using engine::Button;
ENGINE_REGISTER_COMPONENT(Button);
