// The picture signature the window host uses to see a paused game stand still: the same frame
// twice gives the same value; a move, a colour, a camera turn or a GUI quad changes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/null_render_device.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_system.h"

using namespace engine;

namespace {

// Draws one quad whose corner x is `offset` (the shape of a GUI sprite or a line of text).
class QuadMaker final : public Renderer {
  public:
    float offset = 0;
    void Collect(RenderQueue& q) override {
        SpriteQuad s;
        s.corners[0] = {offset, 0, 0};
        s.corners[1] = {1, 0, 0};
        s.corners[2] = {1, 1, 0};
        s.corners[3] = {0, 1, 0};
        q.AddQuads({&s, 1}, transform().LocalToWorld(), RenderQueue::SpriteStyle(), nullptr, SortKey{});
    }
    static void Reflect(TypeInfo<QuadMaker>&) {}
};

}  // namespace

ENGINE_REGISTER_COMPONENT(QuadMaker);

TEST(PictureSignature, FollowsWhatTheFrameDraws) {
    World w;
    w.log().SetStderrLevel(LogLevel::Warning);
    auto& rs = w.Add(std::make_unique<RenderSystem>(w, std::make_shared<NullRenderDevice>()));
    w.AddSubsystem(&rs);
    rs.TrackPictureChanges(true);
    GameObject& cam = w.CreateGameObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 1, -10});
    cam.AddComponent<Camera>();
    GameObject& box = w.CreateGameObject("Box");
    box.AddComponent<MeshFilter>()->mesh = w.assets().Load<Mesh>("Builtin/Cube");
    auto* renderer = box.AddComponent<MeshRenderer>();
    auto* quad = w.CreateGameObject("Quad").AddComponent<QuadMaker>();

    auto frame = [&] {
        w.Step(1.0f / 60);
        return rs.PictureSignature();
    };
    uint64_t still = frame();
    EXPECT_EQ(frame(), still);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    for (const Change& c : {Change{"box moved", [&] { box.transform().SetPosition({0, 0.01f, 0}); }},
                            Change{"colour", [&] { renderer->material().color = {1, 0, 0, 1}; }},
                            Change{"camera turned", [&] { cam.transform().SetEulerAngles({0, 1, 0}); }},
                            Change{"quad vertex", [&] { quad->offset = 0.5f; }},
                            Change{"box hidden", [&] { box.SetActive(false); }}}) {
        SCOPED_TRACE(c.what);
        uint64_t before = frame();
        c.apply();
        uint64_t after = frame();
        EXPECT_NE(after, before);
        EXPECT_EQ(frame(), after);  // and still again
    }
    // Water moves with the clock: its picture changes every frame, and stands still when paused.
    box.SetActive(true);
    renderer->material().shader = ShaderKind::Water;
    EXPECT_NE(frame(), frame());
    w.time().timeScale = 0;
    frame();
    EXPECT_EQ(frame(), frame());
}
