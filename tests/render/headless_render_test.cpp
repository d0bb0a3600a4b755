// The headless game's device takes no draws: cameras still run their hooks in depth order and
// effects still simulate, but nothing reaches the device. A counting null device gets them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/null_render_device.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"

using namespace engine;

namespace {

std::vector<std::string>* gHeadlessHooks = nullptr;

class HeadlessHookLog final : public Behaviour {
  public:
    std::string label;
    bool switchOff = false;  // the hook turns its own camera off, as a script may
    void OnPreRender() override {
        gHeadlessHooks->push_back("pre " + label);
        if (switchOff) GetComponent<Camera>()->SetEnabled(false);
    }
    void OnPostRender() override { gHeadlessHooks->push_back("post " + label); }
    static void Reflect(TypeInfo<HeadlessHookLog>&) {}
};

struct WatchedDevice : NullRenderDevice {
    explicit WatchedDevice(bool takesDraws) : NullRenderDevice(takesDraws) {}
    int passes = 0, draws = 0;
    void BeginPass(const PassDesc& p) override {
        ++passes;
        NullRenderDevice::BeginPass(p);
    }
    void Draw(const DrawItem& item) override {
        ++draws;
        NullRenderDevice::Draw(item);
    }
};

Camera& AddCamera(World& w, const char* label, float depth, const char* tag = "MainCamera") {
    GameObject& go = w.CreateGameObject(label);
    go.tag = tag;
    go.transform().SetPosition({0, 1, -10});
    Camera* c = go.AddComponent<Camera>();
    c->depth = depth;
    go.AddComponent<HeadlessHookLog>()->label = label;
    return *c;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(HeadlessHookLog);

// The same scene on both kinds of null device: hooks, effects and the main camera agree; only
// the counting one is handed passes and draws.
TEST(HeadlessRender, HooksAndEffectsRunWhetherOrNotTheDeviceTakesDraws) {
    for (bool takesDraws : {true, false}) {
        SCOPED_TRACE(takesDraws ? "counting device" : "headless device");
        World w;
        w.log().SetCapture(true);
        w.log().SetStderrLevel(LogLevel::None);
        auto device = std::make_shared<WatchedDevice>(takesDraws);
        auto& rs = w.Add(std::make_unique<RenderSystem>(w, device));
        w.AddSubsystem(&rs);
        std::vector<std::string> hooks;
        gHeadlessHooks = &hooks;

        AddCamera(w, "far", 2);
        AddCamera(w, "near", 0);
        Camera& quitter = AddCamera(w, "quitter", 1, "Untagged");
        quitter.GetComponent<HeadlessHookLog>()->switchOff = true;
        GameObject& box = w.CreateGameObject("Box");
        box.AddComponent<MeshFilter>()->mesh = w.assets().Load<Mesh>("Builtin/Cube");
        box.AddComponent<MeshRenderer>();
        auto* fx = w.CreateGameObject("Fx").AddComponent<ParticleSystem>();
        fx->looping = false;
        fx->rateOverTime = 0;
        fx->bursts = {{0, 12}};
        fx->startLifetime = 1;
        GameObject& ball = w.CreateGameObject("Ball");
        auto* trail = ball.AddComponent<TrailRenderer>();
        trail->minVertexDistance = 0.05f;

        for (int i = 0; i < 5; ++i) {
            ball.transform().SetPosition({0.1f * float(i), 0, 0});
            w.Step(1.0f / 60);
        }
        // By depth each frame; the camera its own hook switched off gets no OnPostRender.
        ASSERT_GE(hooks.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(hooks.begin(), hooks.begin() + 5),
                  (std::vector<std::string>{"pre near", "post near", "pre quitter", "pre far", "post far"}));
        EXPECT_EQ(hooks.size(), 5u + 4 * 4);  // then near and far only
        EXPECT_EQ(Camera::main(w)->gameObject().name, "near");
        EXPECT_EQ(fx->particleCount(), 12);
        EXPECT_EQ(trail->positionCount(), 5);

        if (takesDraws) {
            EXPECT_GT(device->draws, 0);
            EXPECT_GT(rs.LastFrameStats().triangles, 12);
        } else {
            EXPECT_EQ(device->passes, 0);
            EXPECT_EQ(device->draws, 0);
            EXPECT_EQ(rs.LastFrameStats().drawCalls, 0);
        }
        EXPECT_EQ(device->BadReferences(), 0);
        gHeadlessHooks = nullptr;
    }
}

// A world made without a device, and one whose window went, is the headless kind.
TEST(HeadlessRender, NoDeviceMeansOneThatTakesNoDraws) {
    World w;
    RenderSystem rs(w, nullptr);
    EXPECT_TRUE(rs.device()->IsNull());
    EXPECT_FALSE(rs.device()->TakesDraws());
    rs.SetDevice(std::make_shared<NullRenderDevice>());
    EXPECT_TRUE(rs.device()->TakesDraws());
    rs.ReleaseDevice();
    EXPECT_FALSE(rs.device()->TakesDraws());
}

// Main camera: lowest depth among the enabled "MainCamera"s, the first enabled on a tie.
TEST(HeadlessRender, MainCameraIsTheLowestTaggedOneFirstEnabledOnATie) {
    World w;
    w.log().SetStderrLevel(LogLevel::None);
    auto& rs = w.Add(std::make_unique<RenderSystem>(w, nullptr));
    std::vector<std::string> hooks;
    gHeadlessHooks = &hooks;
    Camera& a = AddCamera(w, "a", 1);
    Camera& b = AddCamera(w, "b", 1);
    Camera& low = AddCamera(w, "low", 0, "Untagged");
    EXPECT_EQ(Camera::main(w), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(w), &b);
    a.SetEnabled(true);  // enabled again: now after b
    EXPECT_EQ(Camera::main(w), &b);
    b.depth = 3;
    EXPECT_EQ(Camera::main(w), &a);
    low.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(w), &low);
    EXPECT_EQ(rs.Cameras().front(), &low);
    gHeadlessHooks = nullptr;
}

namespace {

class PreHook : public Behaviour {
  public:
    void OnPreRender() override { gHeadlessHooks->push_back("pre base"); }
};
class PostBelowPre final : public PreHook {
  public:
    void OnPostRender() override { gHeadlessHooks->push_back("post derived"); }
    static void Reflect(TypeInfo<PostBelowPre>&) {}
};
class PrivateHook final : public Behaviour {
  public:
    static void Reflect(TypeInfo<PrivateHook>&) {}

  private:
    void OnPostRender() override { gHeadlessHooks->push_back("post private"); }
};
class NoRenderHook final : public Behaviour {
  public:
    void Update() override {}
    static void Reflect(TypeInfo<NoRenderHook>&) {}
};

}  // namespace

ENGINE_REGISTER_COMPONENT(PostBelowPre);
ENGINE_REGISTER_COMPONENT(PrivateHook);
ENGINE_REGISTER_COMPONENT(NoRenderHook);

// The camera's object is asked only through the types that have a render hook, read off the type:
// one inherited and one declared below it, a private override, and none for the rest.
TEST(HeadlessRender, RenderHooksAreReadOffTheTypeAndNeverHideAnOverride) {
    EXPECT_TRUE(HasRenderHooks<PostBelowPre>());
    EXPECT_TRUE(HasRenderHooks<PrivateHook>());
    EXPECT_FALSE(HasRenderHooks<NoRenderHook>());
    EXPECT_FALSE(HasRenderHooks<Camera>());
    EXPECT_FALSE(HasRenderHooks<Transform>());

    World w;
    w.log().SetStderrLevel(LogLevel::None);
    auto& rs = w.Add(std::make_unique<RenderSystem>(w, nullptr));
    w.AddSubsystem(&rs);
    std::vector<std::string> hooks;
    gHeadlessHooks = &hooks;
    GameObject& go = w.CreateGameObject("Cam");
    go.AddComponent<Camera>();
    go.AddComponent<NoRenderHook>();
    go.AddComponent<PostBelowPre>();
    go.AddComponent<PrivateHook>();
    w.Step(1.0f / 60);
    EXPECT_EQ(hooks, (std::vector<std::string>{"pre base", "post derived", "post private"}));
    gHeadlessHooks = nullptr;
}

// A renderer destroyed leaves the render system's lists at the next frame, as before.
TEST(HeadlessRender, DestroyedRenderersLeaveTheListsAtTheNextFrame) {
    World w;
    w.log().SetStderrLevel(LogLevel::None);
    auto& rs = w.Add(std::make_unique<RenderSystem>(w, nullptr));
    w.AddSubsystem(&rs);
    GameObject& a = w.CreateGameObject("A");
    a.AddComponent<MeshRenderer>();
    GameObject& b = w.CreateGameObject("B");
    b.AddComponent<MeshRenderer>();
    w.Step(1.0f / 60);
    w.Step(1.0f / 60);  // nothing changed: the lists stay
    EXPECT_EQ(rs.RendererCount(), 2u);
    w.Destroy(a);
    w.Step(1.0f / 60);  // gone at the end of this frame
    w.Step(1.0f / 60);
    EXPECT_EQ(rs.RendererCount(), 1u);
    w.Destroy(*b.GetComponent<MeshRenderer>());
    w.Step(1.0f / 60);
    w.Step(1.0f / 60);
    EXPECT_EQ(rs.RendererCount(), 0u);
}
