// The toolkit sample scene as a player meets it: the paged text turns with its buttons, the
// animation buttons play, and drawn at 540 x 960 and at 1080 x 1920 the screen looks the same.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/transform.h"
#include "engine/gui/gui_camera.h"
#include "engine/gui/sprite.h"
#include "engine/gui/text_mesh.h"
#include "engine/render/image.h"
#include "game/ui/app_info.h"
#include "game/ui/auto_text_setter.h"
#include "ui_support.h"

using namespace game;
using engine::Vector2;

namespace {

// Clicks the middle of a drawn button through the mouse, over two frames.
void Click(uitest::UiWorld& u, const std::string& path) {
    // Converts the object's GUI position to screen pixels with the scene's own camera, so the
    // click lands on the drawn button at whatever screen size the world has. Both objects must
    // already exist, so the scene has to be loaded first.
    auto* cam = u.Obj("GUICamera").GetComponent<engine::GuiCamera>();
    const Vector2 px = cam->GuiToScreen(u.Obj(path).transform().position());
    auto& in = u.w->input();
    in.SetMousePosition(px);
    // Press and release get a Step each: the button sees the mouse held for one whole frame and
    // let go in the next. BeginFrame closes each frame's input before the next change is made.
    in.MouseButton(0, true);
    u.w->Step(uitest::kDt);
    in.BeginFrame();
    in.MouseButton(0, false);
    u.w->Step(uitest::kDt);
    in.BeginFrame();
}

}  // namespace

// Each language gets a fresh world, and inside it the steps build on one another: the page reached
// by one click is where the next click starts.
TEST(ToolkitSample, PagesTurnAndAnimationsPlayInTheDeviceLanguage) {
    for (auto lang : {engine::SystemLanguage::English, engine::SystemLanguage::Japanese}) {
        const bool jp = lang == engine::SystemLanguage::Japanese;
        SCOPED_TRACE(jp ? "jp" : "en");
        uitest::UiWorld u(1080, 1920);
        // Set before the scene loads, so objects that choose their sprite or text while starting
        // up already see this language.
        u.w->platform().language = lang;
        ASSERT_TRUE(u.w->LoadSceneNow("SampleToolkit"));
        u.w->Step(uitest::kDt);
        EXPECT_EQ(u.Get<engine::Sprite>("Title").CurrentSprite(), jp ? "title_logo_jp" : "title_logo_en");
        auto& text = u.Get<engine::TextMesh>("TextWindow/Text");
        EXPECT_EQ(text.text, AutoTextSetter::GetText(*u.w, jp ? "Text/jp/TutorialExplanation_0"
                                                              : "Text/en/TutorialExplanation_0"));
        // The text starts on page 0, so the first two clicks lead to page 2 and the third must
        // change nothing. Prev then has to give 1, which also shows that the extra click was not
        // counted.
        Click(u, "TextWindow/Next");
        Click(u, "TextWindow/Next");
        Click(u, "TextWindow/Next");
        EXPECT_EQ(u.Get<AutoTextSetter>("TextWindow/Text").CurrentPage(), 2) << "the last page stays";
        Click(u, "TextWindow/Prev");
        EXPECT_EQ(u.Get<AutoTextSetter>("TextWindow/Text").CurrentPage(), 1);

        // The fall and window targets are multiplied by this scale, so the expected heights below
        // are too. The pop is checked against a plain scale of 1.
        const Vector2 s = AppInfo::Instance(*u.w)->ResolutionScale();
        Click(u, "FallButton");
        // Sixty frames of 1/60 s give the animation one second to end before its resting place is
        // read.
        u.w->RunFrames(60);
        EXPECT_NEAR(u.Obj("Ready").transform().position().y, -160 * s.y, 1.0f) << "dropped in, scaled";
        Click(u, "WindowButton");
        u.w->RunFrames(60);
        EXPECT_NEAR(u.Obj("Notice").transform().position().y, 120 * s.y, 1.0f) << "the window slid in";
        Click(u, "PopButton");
        u.w->RunFrames(60);
        EXPECT_NEAR(u.Obj("Go").transform().localScale().x, 1.0f, 1e-3);
        Click(u, "FadeButton");
        u.w->RunFrames(70);
        EXPECT_FLOAT_EQ(u.Get<engine::Sprite>("Clear").color.a, 0);
        // Counts captured log lines that contain "error" in lower case; on failure the whole log
        // is printed.
        EXPECT_EQ(u.Count("error"), 0) << u.Log();
    }
}

// Drawn for real (offscreen GL) at two sizes of one shape: the corner stars, the text window,
// the buttons and the background sit at the same places relative to the screen.
TEST(ToolkitSample, TheLayoutKeepsItsPlacesAtTwoScreenSizes) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folders.
    const fs::path dir = fs::temp_directory_path() / ("strike-toolkit-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Image shots[2];
    const int widths[2] = {540, 1080};
    for (int i = 0; i < 2; ++i) {
        // Multiplying before dividing keeps the integer result exact: 540 gives 960 and 1080 gives
        // 1920.
        const int w = widths[i], h = w * 16 / 9;
        const fs::path png = dir / ("shot" + std::to_string(w) + ".png");
        // The dummy audio driver removes the need for a sound device, and with leak detection off
        // a leak report cannot turn the exit code non-zero. Frame 10 is captured within the 12
        // frames run.
        const std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" + std::string(STRIKE_EXECUTABLE) +
                                "' --headless --scene SampleToolkit --frames 12 --screenshot-frame 10 --lang en" +
                                " --window " + std::to_string(w) + "x" + std::to_string(h) + " --screenshot '" +
                                png.string() + "' --data-dir '" + (dir / "data").string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string error;
        ASSERT_TRUE(engine::LoadImageFile(png.string(), shots[i], error)) << error;
        ASSERT_EQ(shots[i].width, w);
    }
    // Base-layout points (640 x 1136 units, centre origin, y up) to a shot's pixel (rows bottom-up).
    auto at = [](const engine::Image& img, float bx, float by) {
        // The axes scale separately because 640 x 1136 is not exactly 9:16. The star at (-290,
        // 538) lands on pixel (25, 934) in the 540 x 960 shot and on (50, 1869) in the 1080 x 1920
        // one.
        const float sx = float(img.width) / 640, sy = float(img.height) / 1136;
        const int x = int(bx * sx + float(img.width) / 2), y = int(float(img.height) / 2 + by * sy);
        return img.At(x, y);
    };
    // Each point carries its own colour test on the red, green and blue bytes. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    struct Point {
        const char* what;
        float x, y;
        bool (*looks)(const uint8_t*);
    } points[] = {
        {"top-left star", -290, 538, [](const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; }},
        {"bottom-right star", 290, -538, [](const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 120; }},
        {"text window", 0, 150, [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }},
        {"background", 0, -100, [](const uint8_t* p) { return p[2] > 100 && p[0] < 60; }},
        {"a button face", -255, -345, [](const uint8_t* p) { return p[0] > 190 && p[2] > 200; }},
    };
    for (const Point& pt : points) {
        for (const engine::Image& img : shots) {
            const uint8_t* p = at(img, pt.x, pt.y);
            EXPECT_TRUE(pt.looks(p)) << pt.what << " at " << img.width << ": " << int(p[0]) << "," << int(p[1]) << ","
                                     << int(p[2]);
        }
        // The colour ranges alone would let the two shots differ: a red of 201 in one and 255 in
        // the other both pass as a star. This compares them directly, with 40 levels of slack per
        // channel for scaling and edge smoothing.
        const uint8_t *a = at(shots[0], pt.x, pt.y), *b = at(shots[1], pt.x, pt.y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 40) << pt.what << " channel " << c;
    }
    fs::remove_all(dir);
}
