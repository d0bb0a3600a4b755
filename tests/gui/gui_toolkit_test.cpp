// The GUI toolkit headless: sprites by name, the GUI camera's mapping, draw order, touch routing
// to buttons and message bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/gui_renderer.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "engine/gui/touch_router.h"
#include "engine/render/null_render_device.h"
#include "gui/gui_scene.h"

using namespace engine;

namespace {

// Receives button messages by name.
class PressCounter final : public Behaviour {
  public:
    // Public tallies that the tests read directly after each frame; nothing resets them, so the
    // checks compare running totals.
    int presses = 0, downs = 0, ups = 0;
    void Pressed() { ++presses; }
    void Down() { ++downs; }
    void Up() { ++ups; }
    // The strings registered here are what a button's messageName, downMessageName and
    // upMessageName refer to in the scene JSON. Renaming one here without changing the layouts
    // breaks the binding, even though the C++ still compiles.
    static void Reflect(TypeInfo<PressCounter>& t) {
        t.Method("Pressed", &PressCounter::Pressed);
        t.Method("Down", &PressCounter::Down);
        t.Method("Up", &PressCounter::Up);
    }
};

// One frame at 60 per second. The auto-fire test counts on this length, since 60 frames must add
// up to its one-second hold.
constexpr float kDt = 1.0f / 60.0f;

struct GuiWorld {
    World world;
    // Loads the scene and runs one frame, so a test starts with components already started and can
    // read start-up messages from the log straight after construction.
    explicit GuiWorld(const char* objects, int screenW = 540, int screenH = 960) {
        guitest::LoadGuiScene(world, objects, "test-scene", screenW, screenH);
        Frame();
    }
    // Touches set between two calls are seen by the next Step, and BeginFrame runs only after that
    // Step. Swapping the two lines would begin a new input frame before the world had handled the
    // waiting touches.
    void Frame() {
        world.Step(kDt);
        world.input().BeginFrame();
    }
    // Gives null when the object does not exist, and otherwise whatever GetComponent finds. It
    // searches by name on each call, so the result follows the current scene.
    template <class T>
    T* Get(const char* object) {
        GameObject* go = world.Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Screen pixel (origin bottom-left) of a GUI point.
    Vector2 Screen(float x, float y) { return Get<GuiCamera>("GUICamera")->GuiToScreen(Vector3(x, y, 0)); }
};

// Writes the events of one button into a single list, so a test can check their order as well as
// their number. The handlers keep a pointer to this recorder and are subscribed without an owner,
// so it must stay in place while the button can still fire.
struct Recorder {
    std::vector<std::string> events;
    void Attach(Button& b) {
        b.OnDown.Subscribe([this](Button&) { events.push_back("down"); });
        b.OnAutoFire.Subscribe([this](Button&) { events.push_back("auto"); });
        b.OnUp.Subscribe([this](Button&) { events.push_back("up"); });
        b.OnClick.Subscribe([this](Button&) { events.push_back("click"); });
    }
};

// Spells out a run-length list: {"down", 1}, {"auto", 2} becomes down, auto, auto. A count of 0
// adds nothing.
std::vector<std::string> Seq(std::initializer_list<std::pair<const char*, int>> parts) {
    std::vector<std::string> out;
    for (auto& [name, n] : parts)
        for (int i = 0; i < n; ++i) out.push_back(name);
    return out;
}

// A small button (botton_ok, 220 x 84) on the foreground layer over a big window (580 x 420).
const char* kTwoButtons = R"(
    {"name": "Back", "components": [{"type": "Sprite", "spriteName": "window_base"}, {"type": "Button"}]},
    {"name": "Front", "transform": {"position": [0, 0, 0]}, "components": [
        {"type": "Sprite", "spriteName": "botton_ok", "sortingLayer": "ForeGround"},
        {"type": "Button", "autoFire": true, "autoFireDelay": 0.3, "autoFireInterval": 0.1}]}
)";

}  // namespace

// Lets the scene JSON create this test type through "type": "PressCounter".
ENGINE_REGISTER_COMPONENT(PressCounter);

TEST(GuiSprite, SwitchesByNameAndReportsUnknownNamesOnce) {
    GuiWorld g(R"({"name": "Star", "components": [{"type": "Sprite", "spriteName": "frame_star_on",
                   "scale": [2, 0.5, 1], "pivot": [0, 1]}]})");
    Sprite* s = g.Get<Sprite>("Star");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FrameSize(), Vector2(48, 48));
    GuiBounds b = s->GetBounds();
    // The 48 x 48 frame at scale (2, 0.5) gives 96 x 24. With the pivot at (0, 1) the box extends
    // right and down from the object's origin, so its centre is at (96 / 2, -24 / 2) = (48, -12).
    EXPECT_EQ(b.size, Vector3(96, 24, 0));
    EXPECT_EQ(b.center, Vector3(48, -12, 0));  // pivot at the top-left corner

    // The new name lives in another atlas, so the switch has to change the atlas and the frame
    // size together.
    s->SetSprite("samune_course_101");
    EXPECT_EQ(s->FrameSize(), Vector2(176, 120));
    EXPECT_EQ(s->Atlas()->name, "Thumbs");

    s->SetSprite("no_such_sprite");
    EXPECT_FALSE(s->HasFrame());
    // A valid name in between makes the second unknown name a real change again. Without it, the
    // single log entry checked below could just mean that setting the same name twice does
    // nothing.
    s->SetSprite("frame_star_off");
    EXPECT_TRUE(s->HasFrame());
    s->SetSprite("no_such_sprite");
    EXPECT_FALSE(s->HasFrame());
    EXPECT_EQ(s->FrameSize(), Vector2(0, 0));
    EXPECT_EQ(g.world.log().CountPart("Sprite \"no_such_sprite\" is not in any atlas"), 1);
    auto list = GuiSystem::Of(g.world).renderer().BuildDrawList(*g.Get<GuiCamera>("GUICamera"));
    EXPECT_TRUE(list.empty());  // nothing drawn for the unknown name
}

// Native 640 x 1136 fills both phone sizes: x spans the width exactly, y is scaled alike.
TEST(GuiCameraMapping, NativeCoordinatesMapToTheWindow) {
    struct Case {
        int w, h;
        Vector3 gui;
        Vector2 screen;
    };
    // The scale is width / 640 on both axes. At 540 x 960 it is 0.84375, so 1136 units cover 958.5
    // pixels and 0.75 is left over at the top and at the bottom: y = -568 lands on 0.75. At 1080 x
    // 1920 it is 1.6875, so (100, 50) becomes (540 + 168.75, 960 + 84.375).
    const Case cases[] = {
        {540, 960, {0, 0, 0}, {270, 480}},          {540, 960, {320, 0, 0}, {540, 480}},
        {540, 960, {-320, -568, 0}, {0, 0.75f}},    {540, 960, {0, 568, 0}, {270, 959.25f}},
        {1080, 1920, {0, 0, 0}, {540, 960}},        {1080, 1920, {320, 0, 0}, {1080, 960}},
        {1080, 1920, {-320, 568, 0}, {0, 1918.5f}}, {1080, 1920, {100, 50, 0}, {708.75f, 1044.375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.gui.x << "," << c.gui.y);
        GuiWorld g("{\"name\": \"Empty\"}", c.w, c.h);
        GuiCamera* cam = g.Get<GuiCamera>("GUICamera");
        EXPECT_EQ(cam->NativeResolution(), Vector2(640, 1136));
        EXPECT_EQ(cam->TargetResolution(), Vector2(float(c.w), float(c.h)));
        Vector2 s = cam->GuiToScreen(c.gui);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        // The inverse is fed the expected pixel rather than the computed one, so an error in
        // GuiToScreen cannot cancel out here.
        Vector2 back = cam->ScreenToGui(c.screen);
        EXPECT_NEAR(back.x, c.gui.x, 1e-3);
        EXPECT_NEAR(back.y, c.gui.y, 1e-3);
        // The projection agrees with the mapping: the GUI point lands on the same pixel.
        Vector4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * Vector4(c.gui, 1);
        // After the divide by w, the visible range is -1 to 1; halving and adding 0.5 turns it
        // into a fraction of the window. The tolerance is ten times wider than for the direct
        // mapping because this route goes through two matrices.
        EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * c.w, c.screen.x, 1e-2);
        EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * c.h, c.screen.y, 1e-2);
    }
    GuiWorld g("{\"name\": \"Empty\"}", 1080, 1920);
    GuiCamera* cam = g.Get<GuiCamera>("GUICamera");
    // In this mode one GUI unit is one pixel whatever the window size, so (100, 50) is simply
    // added to the window's centre: (540 + 100, 960 + 50). The change applies at once, without
    // another frame.
    cam->scaleMode = GuiScaleMode::PixelPerfect;
    EXPECT_EQ(cam->GuiToScreen(Vector3(100, 50, 0)), Vector2(640, 1010));
}

TEST(GuiDrawList, SortsByLayerThenOrderThenDepth) {
    // The objects are declared out of drawing order, so a list left in scene order fails. Back has
    // the highest orderInLayer, 9, yet must come first because its layer is compared before its
    // order.
    GuiWorld g(R"(
        {"name": "Top", "components": [{"type": "Sprite", "spriteName": "icon_coin", "sortingLayer": "ForeGround"}]},
        {"name": "Far", "transform": {"position": [0, 0, 5]}, "components": [{"type": "Sprite", "spriteName": "icon_coin", "orderInLayer": 2}]},
        {"name": "Near", "transform": {"position": [0, 0, -5]}, "components": [{"type": "Sprite", "spriteName": "icon_coin", "orderInLayer": 2}]},
        {"name": "Low", "components": [{"type": "Sprite", "spriteName": "icon_coin", "orderInLayer": 1}]},
        {"name": "Hidden", "components": [{"type": "Sprite", "spriteName": "icon_coin", "rendererEnabled": false}]},
        {"name": "Back", "components": [{"type": "Sprite", "spriteName": "icon_coin", "sortingLayer": "Background", "orderInLayer": 9}]},
        {"name": "Label", "components": [{"type": "TextMesh", "text": "ストライク", "orderInLayer": 3}]}
    )");
    auto list = GuiSystem::Of(g.world).renderer().BuildDrawList(*g.Get<GuiCamera>("GUICamera"));
    std::vector<std::string> names;
    for (auto& q : list) names.push_back(q.name);
    // Far (z = 5) and Near (z = -5) share order 2, so depth decides: the larger z is drawn first
    // and the nearer sprite ends on top. Hidden is missing because its renderer is disabled.
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Low", "Far", "Near", "Label", "Top"}));
    // Japanese text falls back to IPA Gothic and gets a picture.
    TextMesh* t = g.Get<TextMesh>("Label");
    EXPECT_NE(t->FontFileFor(t->text).find("IPAGothic"), std::string::npos);
    EXPECT_GT(t->Size().x, 100);
    // Measuring between draws keeps the drawn picture: no redraw per frame.
    uint64_t version = t->Version();
    // Measuring and list building alternate on purpose: if measuring dropped the rendered picture,
    // each build would have to render it again and the version would climb.
    for (int i = 0; i < 3; ++i) {
        t->GetWorldBounds();
        GuiSystem::Of(g.world).renderer().BuildDrawList(*g.Get<GuiCamera>("GUICamera"));
    }
    EXPECT_EQ(t->Version(), version);
    t->fontSize = 0;  // bad data: said once, nothing drawn
    // Two builds with the same bad size show that the message is not repeated on each frame.
    for (int i = 0; i < 2; ++i)
        GuiSystem::Of(g.world).renderer().BuildDrawList(*g.Get<GuiCamera>("GUICamera"));
    EXPECT_EQ(g.world.log().CountPart("TextMesh 'Label': fontSize 0 must be above zero"), 1);
    t->fontSize = 32;
    // Read after the font size is restored but before the next build. The restored size and the
    // new text must then cost one redraw between them, hence exactly version + 1 below.
    version = t->Version();
    t->SetText("スペア");
    GuiSystem::Of(g.world).renderer().BuildDrawList(*g.Get<GuiCamera>("GUICamera"));
    EXPECT_EQ(t->Version(), version + 1);
}

// Down, auto-fire while held, up, then click, all on the topmost button; the one under it hears
// nothing. Auto-fire: first at 0.3 s, then every 0.1 s, so a 1 s hold gives 8.
TEST(GuiTouchRouting, HoldAndReleaseOnTheTopmostButton) {
    GuiWorld g(kTwoButtons);
    Recorder front, back;
    front.Attach(*g.Get<Button>("Front"));
    back.Attach(*g.Get<Button>("Back"));
    Vector2 p = g.Screen(10, 5);
    // The point (10, 5) lies inside both buttons, so only the sorting layer decides which one gets
    // the touch. The id 3 ties this press to its release and need not be 0.
    g.world.input().TouchDown(3, p);
    g.Frame();
    EXPECT_TRUE(g.Get<Button>("Front")->IsPressed());
    // These frames follow the one that handled the press. The shots fall at 0.3, 0.4 and so on up
    // to 1.0 s, the eighth right at the end of the loop; a ninth would need 1.1 s. Changing the
    // loop count or kDt changes the expected number.
    for (int i = 0; i < 60; ++i) g.Frame();
    g.world.input().TouchUp(3, p);
    g.Frame();
    EXPECT_EQ(front.events, Seq({{"down", 1}, {"auto", 8}, {"up", 1}, {"click", 1}}));
    EXPECT_TRUE(back.events.empty());
    EXPECT_FALSE(g.Get<Button>("Front")->IsPressed());
    // A release must also clear the router's hold on the touch, or the finger would remain tied to
    // the button.
    EXPECT_EQ(GuiSystem::Of(g.world).router().Captured(), 0);
}

TEST(GuiTouchRouting, TouchStaysWithItsButtonUntilRelease) {
    struct Case {
        const char* what;
        Vector2 start, end;  // GUI units
        std::vector<std::string> front, back;
    };
    // Front reaches 42 units above the centre and Back 210. So (0, 150) is off Front but still on
    // Back, which must stay silent in the first row because Front took the touch. In the last row
    // (0, 400) is above both, and ending on Front gives nothing, since a button is picked only
    // when the touch goes down.
    const Case cases[] = {
        {"released off the button: up without click", {0, 0}, {0, 150}, Seq({{"down", 1}, {"up", 1}}), {}},
        {"slid back onto it: click", {0, 0}, {0, 1}, Seq({{"down", 1}, {"up", 1}, {"click", 1}}), {}},
        {"started on the window only", {0, 150}, {0, 160}, {}, Seq({{"down", 1}, {"up", 1}, {"click", 1}})},
        {"started outside every button", {0, 400}, {0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps captured touches and subscriptions from leaking into the
        // next one.
        GuiWorld g(kTwoButtons);
        // Front has auto-fire set in the layout; with it off, only down, up and click can appear.
        g.Get<Button>("Front")->autoFire = false;
        Recorder front, back;
        front.Attach(*g.Get<Button>("Front"));
        back.Attach(*g.Get<Button>("Back"));
        g.world.input().TouchDown(1, g.Screen(c.start.x, c.start.y));
        g.Frame();
        // The move gets a frame of its own between press and release, so the router sees the touch
        // at its new place while it is still held.
        g.world.input().TouchMove(1, g.Screen(c.end.x, c.end.y));
        g.Frame();
        g.world.input().TouchUp(1, g.Screen(c.end.x, c.end.y));
        g.Frame();
        EXPECT_EQ(front.events, c.front);
        EXPECT_EQ(back.events, c.back);
    }
}

TEST(GuiTouchRouting, SkipsDisabledAndInactiveButtonsAndTakesTheMouse) {
    GuiWorld g(kTwoButtons);
    Recorder front, back;
    front.Attach(*g.Get<Button>("Front"));
    back.Attach(*g.Get<Button>("Back"));
    TouchRouter& router = GuiSystem::Of(g.world).router();
    EXPECT_EQ(router.HitTest({0, 0}), g.Get<Button>("Front"));
    // HitTest is asked again without running a frame, so disabling a button or deactivating its
    // object must take effect immediately.
    g.Get<Button>("Front")->SetEnabled(false);
    EXPECT_EQ(router.HitTest({0, 0}), g.Get<Button>("Back"));
    g.Get<Button>("Front")->SetEnabled(true);
    GameObject* frontObject = g.world.Find("Front");
    frontObject->SetActive(false);
    EXPECT_EQ(router.HitTest({0, 0}), g.Get<Button>("Back"));
    frontObject->SetActive(true);
    // Same layer: the higher order wins, then the nearer (smaller z).
    g.Get<Sprite>("Front")->sortingLayer = "Default";
    // Both sprites are now on the same layer, and order 1 beats Front's 0.
    g.Get<Sprite>("Back")->orderInLayer = 1;
    EXPECT_EQ(router.HitTest({0, 0}), g.Get<Button>("Back"));
    g.Get<Sprite>("Back")->orderInLayer = 0;
    // With orders equal again, z decides: Back at -1 is in front of Front at 0. Moving it to 1
    // below reverses the result.
    g.world.Find("Back")->transform().SetPosition({0, 0, -1});
    EXPECT_EQ(router.HitTest({0, 0}), g.Get<Button>("Back"));
    g.world.Find("Back")->transform().SetPosition({0, 0, 1});
    EXPECT_EQ(router.HitTest({0, 0}), g.Get<Button>("Front"));

    // The desktop mouse is a touch too.
    g.Get<Button>("Front")->autoFire = false;
    // Front is topmost again at this point. The button is held over two frames, which must still
    // give a single down.
    g.world.input().SetMousePosition(g.Screen(0, 0));
    g.world.input().MouseButton(0, true);
    g.Frame();
    g.Frame();
    g.world.input().MouseButton(0, false);
    g.Frame();
    EXPECT_EQ(front.events, Seq({{"down", 1}, {"up", 1}, {"click", 1}}));
    EXPECT_TRUE(back.events.empty());
}

// The hit box comes from the button's own box first, then a BoxCollider, then the sprite.
TEST(GuiTouchRouting, HitBoxFromFieldsColliderOrSprite) {
    GuiWorld g(R"(
        {"name": "Own", "transform": {"position": [0, 200, 0], "scale": [2, 2, 1]},
         "components": [{"type": "Sprite", "spriteName": "botton_ok"}, {"type": "BoxCollider", "size": [10, 10, 1]},
                        {"type": "Button", "hitBoxSize": [50, 20], "hitBoxCenter": [5, 0]}]},
        {"name": "Collider", "transform": {"position": [0, -200, 0]},
         "components": [{"type": "Sprite", "spriteName": "botton_ok"}, {"type": "BoxCollider", "center": [0, 30, 0], "size": [300, 40, 1]},
                        {"type": "Button"}]},
        {"name": "Plain", "transform": {"position": [0, 400, 0]},
         "components": [{"type": "Sprite", "spriteName": "botton_ok", "scale": [0.5, 1, 1]}, {"type": "Button"}]}
    )");
    struct Case {
        const char* button;
        Vector3 center, size;
    };
    // Own: the 50 x 20 box and its offset of 5 are doubled by the object's scale, giving 100 x 40
    // at x = 10, and its 10 x 10 collider is ignored. Collider: the offset of 30 moves the centre
    // from -200 to -170. Plain: the sprite's own scale halves 220 to 110.
    const Case cases[] = {
        {"Own", {10, 200, 0}, {100, 40, 0}},
        {"Collider", {0, -170, 0}, {300, 40, 0}},
        {"Plain", {0, 400, 0}, {110, 84, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GuiBounds b;
        ASSERT_TRUE(g.Get<Button>(c.button)->GetHitBounds(b));
        EXPECT_EQ(b.center, c.center);
        EXPECT_EQ(b.size, c.size);
    }
    // x = 140 is beyond the sprite's half width of 110 but within the collider's 150. The next
    // point is the opposite case: y = -200 is on the sprite but below the collider's lower edge at
    // -190.
    EXPECT_EQ(GuiSystem::Of(g.world).router().HitTest({140, -170}), g.Get<Button>("Collider"));
    EXPECT_EQ(GuiSystem::Of(g.world).router().HitTest({100, -200}),
              nullptr);  // on the sprite, off the collider
}

// Designer bindings call methods by name on the target object; a wrong name is reported when the
// scene starts, naming the button and listing what the target offers.
TEST(GuiButtonMessages, BindingCallsTheNamedMethod) {
    // Typo sits 300 units up, clear of Ok, so the presses at the origin reach only Ok.
    GuiWorld g(R"(
        {"name": "Receiver", "components": [{"type": "PressCounter"}]},
        {"name": "Ok", "components": [{"type": "Sprite", "spriteName": "botton_ok"},
            {"type": "Button", "targetObject": "Receiver", "messageName": "Pressed", "downMessageName": "Down", "upMessageName": "Up"}]},
        {"name": "Typo", "transform": {"position": [0, 300, 0]}, "components": [{"type": "Sprite", "spriteName": "botton_ok"},
            {"type": "Button", "targetObject": "Receiver", "messageName": "Presed"}]}
    )");
    EXPECT_TRUE(g.world.log().ContainsPart("Button 'Typo' messageName: no method 'Presed' on 'Receiver'"));
    // The misspelt name has a single s, so it cannot satisfy this check; the text must come from
    // the list of methods the receiver offers.
    EXPECT_TRUE(g.world.log().ContainsPart("Pressed"));
    PressCounter* r = g.Get<PressCounter>("Receiver");
    for (int i = 0; i < 2; ++i) {
        g.world.input().TouchDown(0, g.Screen(0, 0));
        g.Frame();
        // While the finger is down, only the down message has arrived; presses still shows the
        // previous round's count because messageName is sent on release.
        EXPECT_EQ(r->downs, i + 1);
        EXPECT_EQ(r->presses, i);
        g.world.input().TouchUp(0, g.Screen(0, 0));
        g.Frame();
    }
    EXPECT_EQ(r->presses, 2);
    EXPECT_EQ(r->ups, 2);
    // Destroying the receiver mid-press is quiet: nobody home is not an error.
    g.world.input().TouchDown(0, g.Screen(0, 0));
    g.Frame();
    // The button still holds the touch at this point. From here on r points to a destroyed
    // component, so the rest of the test reads only the log.
    g.world.Destroy(*g.world.Find("Receiver"));
    g.Frame();
    // Earlier messages, such as the one about Typo, may already be counted, so the release is
    // judged against this baseline instead of zero.
    int errors = g.world.log().ErrorCount();
    g.world.input().TouchUp(0, g.Screen(0, 0));
    g.Frame();
    EXPECT_EQ(g.world.log().ErrorCount(), errors);
}

// A C++ subscriber whose owner is destroyed is not called.
TEST(GuiButtonMessages, SubscribersDieWithTheirOwner) {
    GuiWorld g(R"({"name": "Owner", "components": [{"type": "PressCounter"}]},
                 {"name": "Ok", "components": [{"type": "Sprite", "spriteName": "botton_ok"}, {"type": "Button"}]})");
    int calls = 0;
    Button* b = g.Get<Button>("Ok");
    // The second argument ties the handler to the PressCounter component, so the subscription ends
    // with it. Invoke is called directly here, which leaves touch routing out of the test.
    b->OnDown.Subscribe([&](Button&) { ++calls; }, g.Get<PressCounter>("Owner"));
    b->OnDown.Invoke(*b);
    g.world.Destroy(*g.world.Find("Owner"));
    // Runs a frame so that the destruction is complete before the event is raised a second time.
    g.Frame();
    b->OnDown.Invoke(*b);
    EXPECT_EQ(calls, 1);
}

// Pictures go to the device once: later frames draw from the same textures, a changed text
// updates its own, and a text that stops drawing gives its texture back.
TEST(GuiDrawList, UploadsPicturesOnceAndFreesTextTextures) {
    // Counts each texture call and then passes it to the null device, so the renderer still gets
    // valid ids. It is declared before the world and therefore outlives it.
    struct CountingDevice : NullRenderDevice {
        int created = 0, updated = 0, destroyed = 0;
        uint32_t CreateTexture(const TextureDesc& d, const uint8_t* rgba) override {
            ++created;
            return NullRenderDevice::CreateTexture(d, rgba);
        }
        void UpdateTexture(uint32_t t, const uint8_t* rgba) override {
            ++updated;
            NullRenderDevice::UpdateTexture(t, rgba);
        }
        void DestroyTexture(uint32_t t) override {
            ++destroyed;
            NullRenderDevice::DestroyTexture(t);
        }
    } device;
    GuiWorld g(R"(
        {"name": "A", "components": [{"type": "Sprite", "spriteName": "icon_coin"}]},
        {"name": "B", "components": [{"type": "Sprite", "spriteName": "window_base"}]},
        {"name": "Label", "components": [{"type": "TextMesh", "text": "12"}]}
    )");
    GuiSystem& gui = GuiSystem::Of(g.world);
    // Five frames show that the textures are kept: uploading on each draw would give 15 instead of
    // 3.
    for (int i = 0; i < 5; ++i) gui.Draw(device, 540, 960);
    EXPECT_EQ(device.created, 3);  // the Hud and Menu atlases and the label
    EXPECT_EQ(device.updated, 0);
    g.Get<TextMesh>("Label")->SetText("34");  // same size: updated in place
    gui.Draw(device, 540, 960);
    // The sum grows from 3 to 4 whether the new text reuses its texture or gets a new one; what
    // matters is exactly one upload.
    EXPECT_EQ(device.created + device.updated, 4);
    g.world.Find("Label")->SetActive(false);
    gui.Draw(device, 540, 960);
    // The total runs from the start of the test, so it also shows that the text change before it
    // destroyed nothing.
    EXPECT_EQ(device.destroyed, 1);
    gui.SetDevice(nullptr, 0, 0);
}
