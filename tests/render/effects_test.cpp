// Particles, trails and material assets on the null device (no GL needed).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/null_render_device.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"
#include "render/null_world.h"

using namespace engine;
namespace fs = std::filesystem;

using rendertest::NullWorld;

// A one-shot system is finished only when both its duration and its last particle are over. The
// frames run at 1/60 s, so the checks fall about 0.03 s, 0.53 s and 1.2 s into a burst that lives
// 1 s.
TEST(Particles, BurstLivesItsLifetimeThenTheSystemStops) {
    NullWorld n;
    GameObject& go = n.world.CreateGameObject("Fx");
    auto* ps = go.AddComponent<ParticleSystem>();  // plays on awake
    ps->looping = false;
    ps->duration = 0.5f;
    // With no steady rate the burst is the only source, so the count must be exactly 12 and the
    // quads exactly 12 * 2 = 24 triangles.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 12}};
    ps->startLifetime = 1.0f;
    ps->gravityModifier = 1;
    // Starting at rest leaves gravity as the only source of velocity, so the sign and size of
    // velocity.y below test gravityModifier alone.
    ps->startSpeed = 0;
    n.world.RunFrames(2);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(n.rs->LastFrameStats().triangles, 24) << "one camera-facing quad each";
    n.world.RunFrames(30);  // half a second: falling under gravity
    ASSERT_GT(ps->particleCount(), 0);
    // Half a second at about 9.8 m/s² gives roughly -4.9, so -4 leaves room for the integration
    // step.
    EXPECT_LT(ps->particles()[0].velocity.y, -4.0f);
    n.world.RunFrames(40);  // past the lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(n.device->BadReferences(), 0);
}

// The stop action waits for the last particle, not for the end of the duration: emission is over
// at 0.2 s, but the burst lives until 0.6 s.
TEST(Particles, AFinishedOneShotDoesWhatItsStopActionSays) {
    for (ParticleStopAction action : {ParticleStopAction::None, ParticleStopAction::Disable, ParticleStopAction::Destroy}) {
        NullWorld n;
        GameObject& go = n.world.CreateGameObject("Fx");
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->looping = false;
        ps->duration = 0.2f;
        ps->rateOverTime = 0;
        ps->bursts = {{0, 5}};
        ps->startLifetime = 0.6f;
        ps->stopAction = action;
        // Destroy frees the object, so after the second run it may be reached only through this
        // Ref, which turns false; the plain reference go would dangle.
        Ref<GameObject> fx(&go);
        // 20 frames are 0.33 s, past the duration but within the lifetime; the 30 that follow
        // bring it to 0.83 s, past both.
        n.world.RunFrames(20);  // still lit: nothing happens yet
        ASSERT_TRUE(fx);
        EXPECT_TRUE(go.activeSelf());
        n.world.RunFrames(30);  // the last particle has died
        EXPECT_EQ(bool(fx), action != ParticleStopAction::Destroy) << int(action);
        // Only None leaves the object active; Disable keeps it alive but inactive, and Destroy
        // leaves nothing to ask.
        if (fx) EXPECT_EQ(fx->activeSelf(), action == ParticleStopAction::None) << int(action);
    }
}

// Two emitters that differ only in simulation space run side by side, so any difference after the
// move comes from the space alone.
TEST(Particles, RateStopAndSimulationSpace) {
    NullWorld n;
    auto make = [&](const char* name, SimulationSpace space) {
        GameObject& go = n.world.CreateGameObject(name);
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->rateOverTime = 60;
        ps->startSpeed = 0;
        // Longer than the whole test, so no particle dies of age and the counts depend on emission
        // and Stop alone.
        ps->startLifetime = 10;
        ps->simulationSpace = space;
        return ps;
    };
    auto* world = make("World", SimulationSpace::World);
    auto* local = make("Local", SimulationSpace::Local);
    n.world.RunFrames(60);
    // 60 per second over 60 frames of 1/60 s; the tolerance of 1 absorbs rounding in the
    // accumulated time.
    EXPECT_NEAR(world->particleCount(), 60, 1);
    EXPECT_EQ(world->particleCount(), local->particleCount());
    // Move both emitters: world particles stay where they were emitted, local ones ride along.
    world->transform().SetPosition({5, 0, 0});
    local->transform().SetPosition({5, 0, 0});
    world->Stop();
    local->Stop();
    int before = world->particleCount();
    n.world.RunFrames(10);
    EXPECT_EQ(world->particleCount(), before) << "stopped: no new particles";
    EXPECT_TRUE(world->isPlaying()) << "live particles play out";
    EXPECT_NEAR(world->particles()[0].position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local->particles()[0].position.x, 0.0f, 1e-4f);  // local space: (0,0,0) of the emitter
    // Passing true also removes the live particles, so the system stops playing at once instead of
    // waiting for them.
    world->Stop(true);
    EXPECT_EQ(world->particleCount(), 0);
    EXPECT_FALSE(world->isPlaying());
    world->Play();
    n.world.RunFrames(30);
    EXPECT_NEAR(world->particleCount(), 30, 1);
    // The newest particle is born at the emitter's present place, x = 5, unlike the earlier ones
    // that stayed at 0.
    EXPECT_NEAR(world->particles().back().position.x, 5.0f, 1e-4f);
}

// The trail's lifetime of 0.5 s is 30 frames, so none of the points laid in the 20 enabled moving
// frames expires before the final wait.
TEST(Trail, RecordsWhileEnabledAndForgetsWhenSwitchedOff) {
    NullWorld n;
    GameObject& go = n.world.CreateGameObject("Ball");
    auto* trail = go.AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.05f;
    trail->SetEnabled(false);  // as the ball does before its first frame
    for (int i = 0; i < 10; ++i) {
        go.transform().SetPosition({0.1f * float(i), 0, 0});
        n.world.Step(1.0f / 60);
    }
    EXPECT_EQ(trail->positionCount(), 0);
    EXPECT_EQ(n.rs->LastFrameStats().drawCalls, 0);
    trail->SetEnabled(true);
    for (int i = 0; i < 10; ++i) {
        go.transform().SetPosition({1 + 0.1f * float(i), 0, 0});
        n.world.Step(1.0f / 60);
    }
    // Each step of 0.1 exceeds the minimum of 0.05, so every frame adds a point; more than 10
    // would mean the disabled frames had been recorded.
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_EQ(n.rs->LastFrameStats().triangles, 2 * 9);  // a ribbon of two triangles per segment
    // Small steps below minVertexDistance still add up to new points.
    trail->minVertexDistance = 0.25f;
    // Distance counts from the last recorded point, not the last frame: from 1.9, points fall at
    // 2.2, 2.5 and 2.8, making 13. The object ends at 2.9, so one more segment joins the last
    // point to it.
    for (int i = 1; i <= 10; ++i) {
        go.transform().SetPosition({1.9f + 0.1f * float(i), 0, 0});
        n.world.Step(1.0f / 60);
    }
    EXPECT_GE(trail->positionCount(), 13);
    EXPECT_EQ(n.rs->LastFrameStats().triangles, 2 * (trail->positionCount() - 1 + 1)) << "plus the head";
    n.world.RunFrames(40);  // standing still past the trail's time: it drains to the head
    EXPECT_LE(trail->positionCount(), 1);
}

TEST(MaterialAssets, FieldsRenderTexturesAndErrors) {
    fs::path dir = fs::temp_directory_path() / ("render-mat-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Materials");
    std::ofstream(dir / "Materials/Water.json") << R"({"color": [0, 0.5, 1, 0.5], "renderMode": "Transparent",
        "mainTexture": "Textures/Screen", "mainTextureScale": [2, 2], "lit": false})";
    // Three different mistakes: a value of the wrong type, an unknown mode name and an unknown
    // key. Each must be reported by its name along with the file.
    std::ofstream(dir / "Materials/Bad.json") << R"({"color": "blue", "renderMode": "Glass", "shine": 3})";
    fs::create_directories(dir / "Textures");
    std::ofstream(dir / "Textures/Screen.rendertexture.json") << R"({"width": 128, "height": 64})";
    WorldConfig cfg;
    cfg.assetRoots = {dir};
    NullWorld n(cfg);
    auto water = n.world.assets().Load<Material>("Materials/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->renderMode, RenderMode::Transparent);
    EXPECT_EQ(water->Queue(), 3000);
    // A blended surface must not write depth, or it would hide transparent things behind it that
    // are drawn later.
    EXPECT_FALSE(water->Style().depthWrite);
    EXPECT_EQ(water->mainTextureScale, Vector2(2, 2));
    // The camera and the material naming one render texture share it.
    auto rt = n.world.assets().Load<RenderTexture>("Textures/Screen");
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt.get(), water->mainTexture.get());
    EXPECT_EQ(rt->width(), 128);
    EXPECT_EQ(rt->height(), 64);

    auto bad = n.world.assets().Load<Material>("Materials/Bad");
    ASSERT_NE(bad, nullptr) << "a bad field keeps its default, the material still loads";
    EXPECT_EQ(bad->color, Color(1, 1, 1, 1));
    EXPECT_EQ(bad->renderMode, RenderMode::Opaque);
    EXPECT_TRUE(n.world.log().ContainsPart("Materials/Bad.json"));
    EXPECT_TRUE(n.world.log().ContainsPart("'color'"));
    EXPECT_TRUE(n.world.log().ContainsPart("'renderMode'"));
    EXPECT_TRUE(n.world.log().ContainsPart("'shine'"));

    // A renderer's own material: edits stay on it, the shared one is untouched.
    GameObject& a = n.world.CreateGameObject("A");
    a.AddComponent<MeshFilter>()->mesh = n.world.assets().Load<Mesh>("Builtin/Quad");
    auto* ra = a.AddComponent<MeshRenderer>();
    ra->materials = {water};
    // Calling material() gives this renderer its own copy, so the red must not reach water, which
    // other renderers may share.
    ra->material().color = {1, 0, 0, 1};
    EXPECT_EQ(water->color, Color(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(ra->material().color, Color(1, 0, 0, 1));
    n.world.RunFrames(1);
    EXPECT_EQ(n.device->BadReferences(), 0);
    // The render texture was reached both directly and through the material, yet the device holds
    // a single target for it.
    EXPECT_EQ(n.device->Stats().targets, 1);
    fs::remove_all(dir);
}
