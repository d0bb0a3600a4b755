// The developer keys of a window: F3 shows and hides the debug overlay with the frame's figures,
// F4 switches the language; neither reaches the game, and nothing of it exists until asked for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/gui/text_mesh.h"
#include "engine/platform/debug_overlay.h"
#include "engine/platform/window_host.h"
#include "input/windowed_world.h"

using namespace engine;

TEST(DebugKeys, F3ShowsTheOverlayAndF4SwitchesTheLanguage) {
    // Offscreen: no other window on the display can take the keys. Put back afterwards for the
    // window tests that run later in this process.
    struct DriverGuard {
        const char* old = std::getenv("SDL_VIDEODRIVER");
        std::string value = old ? old : "";
        ~DriverGuard() { old ? setenv("SDL_VIDEODRIVER", value.c_str(), 1) : unsetenv("SDL_VIDEODRIVER"); }
    } guard;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    inputtest::WindowedWorld ww(240, 400);
    ASSERT_TRUE(ww.ok) << ww.error;
    World& world = ww.world;
    WindowHost& host = ww.host;
    ASSERT_TRUE(world.LoadSceneNow("SampleGui"));
    auto frame = [&] { ASSERT_TRUE(ww.Frame()); };
    auto key = [&](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.windowID = host.window()->id();
        SDL_PushEvent(&e);
    };
    frame();
    EXPECT_EQ(DebugOverlay::Find(world), nullptr) << "off by default";

    key(SDLK_F3);
    frame();
    DebugOverlay* overlay = DebugOverlay::Find(world);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject().activeInHierarchy());
    EXPECT_FALSE(world.input().GetKeyDown("f3"));
    const std::string text = overlay->Text();
    for (const char* part : {"fps", " ms", "scene SampleGui", "objects ", "bodies ", "draw calls "})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    auto* mesh = overlay->gameObject().transform().GetChild(0)->gameObject().GetComponent<TextMesh>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->text.find("scene SampleGui"), std::string::npos);

    ASSERT_TRUE(world.LoadSceneFromJson(Json::parse(R"({"objects": []})"), "Next"));
    frame();
    EXPECT_EQ(DebugOverlay::Find(world), overlay) << "it outlives scene changes";
    key(SDLK_F3);
    frame();
    EXPECT_FALSE(overlay->gameObject().activeSelf());

    world.platform().language = SystemLanguage::Other;
    key(SDLK_F4);
    frame();
    EXPECT_EQ(world.platform().language, SystemLanguage::Japanese);
    EXPECT_FALSE(world.input().GetKeyDown("f4"));
    key(SDLK_F4);
    frame();
    EXPECT_EQ(world.platform().language, SystemLanguage::English);
}
