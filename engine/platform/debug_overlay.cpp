/*
 * Builds and refreshes the on-screen read-out. The first Toggle creates a root object with a
 * camera and a text child; later calls find that root by name and flip its active state. Update
 * counts frames over a stretch of real time, then stores the averages and rewrites the text
 * through Text, which reads the other figures from the world at that moment.
 */
#include "engine/platform/debug_overlay.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/text_mesh.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
constexpr const char* kObjectName = "DebugOverlay";
constexpr double kAverageSeconds = 0.5;  // the figures change twice a second: readable, and cheap
}  // namespace

DebugOverlay* DebugOverlay::Find(World& world) {
    GameObject* go = world.Find(kObjectName);
    return go ? go->GetComponent<DebugOverlay>() : nullptr;
}

bool DebugOverlay::Toggle(World& world) {
    if (DebugOverlay* o = Find(world)) {
        o->gameObject().SetActive(!o->gameObject().activeSelf());
        return o->gameObject().activeSelf();
    }
    GameObject& root = world.CreateGameObject(kObjectName);
    world.DontDestroyOnLoad(root);
    auto* cam = root.AddComponent<GuiCamera>();
    cam->scaleMode = GuiScaleMode::PixelPerfect;  // one unit per pixel: the same size on any screen
    cam->depth = 1000;
    GameObject& textObj = world.CreateGameObject("Text", &root.transform());
    auto* text = textObj.AddComponent<TextMesh>();
    text->font = "DejaVuSans";
    text->fontSize = 14;
    text->anchor = TextAnchor::UpperLeft;
    text->alignment = TextAlignment::Left;
    text->outlineWidth = 2;
    text->sortingLayer = "ForeGround";
    text->orderInLayer = 1000;
    const Vector2 view = cam->ViewSize();
    // Measured from the centre of the view: a 540x960 view puts the text's upper-left corner at
    // (-264, 474), 6 units in from both edges. It is worked out once, at creation.
    textObj.transform().SetLocalPosition({-view.x / 2 + 6, view.y / 2 - 6, 0});
    auto* overlay = root.AddComponent<DebugOverlay>();
    overlay->mText = text;
    // Fills the text at once, since Update first writes it after a full averaging window; until
    // then the rate reads 0.
    text->SetText(overlay->Text());
    return true;
}

const char* DebugOverlay::ToggleLanguage(World& world) {
    // A reference, so the assignment below changes the world's own setting.
    SystemLanguage& lang = world.platform().language;
    lang = lang == SystemLanguage::Japanese ? SystemLanguage::English : SystemLanguage::Japanese;
    const char* name = lang == SystemLanguage::Japanese ? "Japanese" : "English";
    world.log().Infof("debug: language {} for what is created from now on", name);
    return name;
}

std::string DebugOverlay::Text() const {
    World& w = world();
    int bodies = 0;
    // A world without physics or a render device shows 0 for that figure.
    if (auto* ps = w.Get<PhysicsSystem>()) bodies = int(ps->physicsWorld().BodyCount());
    int draws = 0;
    if (auto* rs = w.Get<RenderSystem>())
        if (rs->device()) draws = rs->device()->Stats().drawCalls;  // last frame's, the GUI's too
    return fmt::format("{:.0f} fps  {:.1f} ms\nscene {}\nobjects {}\nbodies {}\ndraw calls {}\nF3 hide  F4 language",
                       mFps, mFrameMs, w.activeSceneName(), w.ObjectCount(), bodies, draws);
}

void DebugOverlay::Update() {
    const Time& t = world().time();
    // A negative start means no window has begun yet.
    if (mWindowStart < 0) mWindowStart = t.realtimeSinceStartup;
    ++mWindowFrames;
    const double span = t.realtimeSinceStartup - mWindowStart;
    if (span < kAverageSeconds) return;
    // 30 frames in 0.5 s give 60 fps and 16.7 ms.
    mFps = float(mWindowFrames / span);
    mFrameMs = float(span * 1000.0 / mWindowFrames);
    mWindowStart = t.realtimeSinceStartup;
    mWindowFrames = 0;
    if (TextMesh* text = mText.get()) text->SetText(Text());
}

}  // namespace engine

using engine::DebugOverlay;
ENGINE_REGISTER_COMPONENT(DebugOverlay);
