// A resized window shows the game's screen fitted and centred, and a click on a drawn button
// reaches it: the layout, the drawing and the pointer go through one transform.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/screen_fit.h"
#include "engine/core/world.h"
#include "engine/gui/gui_camera.h"
#include "engine/platform/window_host.h"
#include "input/windowed_world.h"
#include "engine/render/render_system.h"

using namespace engine;

namespace {

// Puts a real SDL window into a shape that does not match the game's screen and checks that
// picture and pointer still agree. The first test covers ScreenFit as plain arithmetic. The second
// takes the knob's position through GuiToScreen and ToDrawable to one window pixel, reads that
// pixel back, and has xdotool click on it. The click returns through the host and Input to the
// Button, which calls KnobPresses by method name. The resize has to arrive before that pixel is
// worked out, since the fit decides where it lies.
class KnobPresses final : public Behaviour {
  public:
    int presses = 0;
    void Pressed() { ++presses; }
    // The scene's Button finds the method by this string through its messageName, so the two must
    // stay the same; with a mismatch the count would stay 0.
    static void Reflect(TypeInfo<KnobPresses>& t) { t.Method("Pressed", &KnobPresses::Pressed); }
};

// Runs the command in a shell and returns its standard output without trailing newlines and
// blanks, so a window id can be spliced into another command. A failed popen gives an empty
// string, which the caller's loop reads as "not there yet".
std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(KnobPresses);

// Fitting 240 x 400 into 600 x 500: scale 1.25, bars of 150 pixels left and right.
TEST(ScreenFit, UniformScaleCentredAndBack) {
    // The scale is the smaller of dw/lw and dh/lh, and the space left over is halved. For 540 x
    // 960 in 1920 x 1080 that is 1.125 from the height, a picture 607.5 wide, and bars of (1920 -
    // 607.5) / 2 = 656.25.
    struct Case {
        int lw, lh, dw, dh;
        float scale, ox, oy;
    } cases[] = {
        {240, 400, 240, 400, 1, 0, 0},       // unchanged
        {240, 400, 600, 500, 1.25f, 150, 0},  // wider: bars left and right
        {540, 960, 1080, 1920, 2, 0, 0},     // same shape, twice the size
        {540, 960, 1920, 1080, 1.125f, 656.25f, 0},
        {540, 960, 540, 1200, 1, 0, 120},    // taller: bars above and below
    };
    for (const Case& c : cases) {
        ScreenFit f = ScreenFit::Make(c.lw, c.lh, c.dw, c.dh);
        EXPECT_FLOAT_EQ(f.scale, c.scale);
        EXPECT_FLOAT_EQ(f.offsetX, c.ox);
        EXPECT_FLOAT_EQ(f.offsetY, c.oy);
        const Vector2 p(37, 211);
        EXPECT_NEAR(f.ToLayout(f.ToDrawable(p)).x, p.x, 1e-3);
        EXPECT_NEAR(f.ToLayout(f.ToDrawable(p)).y, p.y, 1e-3);
        int r[4];
        // The whole layout as a rectangle must land on whole pixels by rounding: 607.5 becomes a
        // width of 608, and a left edge of 656.25 becomes 656.
        f.MapRect(0, 0, c.lw, c.lh, r);
        EXPECT_EQ(r[2], int(std::lround(c.lw * c.scale)));
        EXPECT_EQ(r[0], int(std::lround(c.ox)));
    }
}

TEST(WindowInput, AResizedWindowKeepsButtonsPressableWhereTheyAreDrawn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (./test starts Xvfb)";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool missing";
    inputtest::WindowedWorld ww(240, 400);
    ASSERT_TRUE(ww.ok) << ww.error;
    World& world = ww.world;
    WindowHost& host = ww.host;
    // An ASSERT inside a lambda leaves only the lambda: a failed frame marks the test as failed,
    // but the loops below run on to their own conditions.
    auto frame = [&] { ASSERT_TRUE(ww.Frame()); };
    ASSERT_TRUE(world.LoadSceneFromJson(Json::parse(R"({"objects": [
        {"name": "GUICamera", "components": [{"type": "GuiCamera", "clearColor": true, "backgroundColor": [0, 0, 1, 1]}]},
        {"name": "Knob", "transform": {"position": [150, -300, 0]},
         "components": [{"type": "Sprite", "spriteName": "frame_star_on", "scale": [3, 3, 1]},
                        {"type": "Button", "hitBoxSize": [120, 120], "targetObject": "Knob", "messageName": "Pressed"},
                        {"type": "KnobPresses"}]}]})"),
                                        "letterbox test"));
    auto* cam = world.Find("GUICamera")->GetComponent<GuiCamera>();
    auto* knob = world.Find("Knob")->GetComponent<KnobPresses>();

    // The process id keeps the search below, which matches the whole title, from picking up a
    // window of another test process on the same display.
    std::string title = "letterbox-" + std::to_string(::getpid());
    SDL_Window* win = host.window()->sdl();
    SDL_SetWindowTitle(win, title.c_str());
    SDL_SetWindowPosition(win, 20, 20);
    SDL_SetWindowSize(win, 600, 500);
    SDL_RaiseWindow(win);
    std::string wid;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Frames must keep running here, as the host takes in the resize while it steps. The deadline
    // turns a window that never shows up into the assertions below instead of a hang.
    while ((wid.empty() || host.screenFit().drawableWidth != 600) && std::chrono::steady_clock::now() < until) {
        frame();
        if (wid.empty()) wid = Output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(wid.empty()) << "the window never became visible";
    ASSERT_EQ(host.screenFit().drawableWidth, 600) << "the resize never arrived";
    EXPECT_EQ(world.platform().screenWidth, 240) << "the game keeps the screen it laid itself out for";
    EXPECT_EQ(world.platform().screenHeight, 400);
    EXPECT_FLOAT_EQ(host.screenFit().scale, 1.25f);

    // Where the knob is drawn in the window now (window pixels, y down).
    const Vector2 layout = cam->GuiToScreen(world.Find("Knob")->transform().position());
    const Vector2 drawn = host.screenFit().ToDrawable(layout);
    // Drawable y counts up from the bottom and xdotool's y down from the top. In a window 500
    // high, a drawn y of 125 becomes row 374.
    const int x = int(std::lround(drawn.x)), y = int(std::lround(500 - 1 - drawn.y));

    // The drawing: the star's yellow middle under that point, blue layout around, black bars.
    frame();
    auto* rs = world.Get<RenderSystem>();
    std::vector<uint8_t> px;
    auto pixel = [&](int wx, int wy) {
        // ReadPixels counts rows from the bottom, so window row 250 is read as row 249. The lambda
        // returns a copy of px, so a later read leaves an earlier result alone.
        EXPECT_TRUE(rs->device()->ReadPixels(0, wx, 500 - 1 - wy, 1, 1, px));
        return px;
    };
    std::vector<uint8_t> star = pixel(x, y);
    EXPECT_GT(star[0], 200) << "knob not drawn at " << x << "," << y;
    EXPECT_GT(star[1], 150);
    EXPECT_LT(star[2], 120);
    EXPECT_EQ(pixel(60, 250), (std::vector<uint8_t>{0, 0, 0, 255})) << "left bar";
    // Window x 300 is past the 150 pixel bar, at layout x (300 - 150) / 1.25 = 120, while x 60
    // above lies within the bar.
    std::vector<uint8_t> inside = pixel(300, 100);
    EXPECT_GT(inside[2], 200) << "the layout's background";

    // The press: clicked where it is drawn, it reaches the knob (a click the server sent before
    // the window took input is lost: try a few times).
    for (int attempt = 0; attempt < 3 && knob->presses == 0; ++attempt) {
        // With --sync the click waits until the pointer has moved.
        ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + wid + " " + std::to_string(x) + " " +
                               std::to_string(y) + " click 1")
                                  .c_str()),
                  0);
        auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (knob->presses == 0 && std::chrono::steady_clock::now() < wait) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // No attempt follows a counted press, so exactly 1 also shows that a single click is not
    // delivered twice.
    EXPECT_EQ(knob->presses, 1);
    // Rounding to a whole window pixel shifts the point by up to 0.5 / 1.25 = 0.4 layout pixels,
    // hence the tolerance.
    EXPECT_NEAR(world.input().mousePosition().x, layout.x, 1.0f) << "the pointer in the game's pixels";
    EXPECT_NEAR(world.input().mousePosition().y, layout.y, 1.0f);
}
