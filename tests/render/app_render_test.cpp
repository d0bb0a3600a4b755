// The executable's drawing options, and the same scene on the null and the GL device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/image.h"
#include "engine/render/null_render_device.h"
#include "gl_fixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scene of its own in a temporary asset folder: a green cube standing still in the middle,
// and a red cube on an arm that turns 90° per 1/60 s frame, so each frame looks different.
fs::path WriteShotAssets() {
    fs::path dir = fs::temp_directory_path() / ("render-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Scenes");
    fs::create_directories(dir / "Materials");
    std::ofstream(dir / "Materials/Red.json") << R"({"color": [1, 0, 0, 1], "lit": false})";
    std::ofstream(dir / "Materials/Green.json") << R"({"color": [0, 1, 0, 1], "lit": false})";
    std::ofstream(dir / "Scenes/Shot.json") << R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -6]},
       "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
      {"name": "Middle", "transform": {"scale": [0.5, 0.5, 0.5]},
       "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                      {"type": "MeshRenderer", "materials": ["Materials/Green"]}]},
      {"name": "Arm", "components": [{"type": "Spinner", "degreesPerSecond": 5400, "axis": [0, 0, 1]}],
       "children": [{"name": "Red", "transform": {"position": [1.6, 0, 0], "scale": [0.6, 0.6, 0.6]},
         "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                        {"type": "MeshRenderer", "materials": ["Materials/Red"]}]}]}]})";
    return dir;
}

int RunGame(const std::string& args, bool withDisplay) {
    std::string cmd = std::string(withDisplay ? "" : "env -u DISPLAY ") + "'" + STRIKE_EXECUTABLE + "' " +
                      args + " --log-level warning";
    return std::system(cmd.c_str());
}

bool IsRed(const Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return p[0] > 200 && p[1] < 50 && p[2] < 50;
}

}  // namespace

// Headless, no X server at all: the offscreen driver draws, and the picture is of the frame asked.
TEST(Screenshot, HeadlessOffscreenWritesTheAskedFrame) {
    fs::path dir = WriteShotAssets();
    for (int frame : {2, 4}) {
        SCOPED_TRACE(frame);
        fs::path png = dir / ("frame" + std::to_string(frame) + ".png");
        fs::path summary = dir / "summary.json";
        ASSERT_EQ(
            RunGame("--headless --assets '" + dir.string() + "' --scene Shot --window 120x120 --frames 6" +
                        " --screenshot '" + png.string() + "' --screenshot-frame " + std::to_string(frame) +
                        " --summary '" + summary.string() + "'",
                    false),
            0);
        Image img;
        std::string error;
        ASSERT_TRUE(LoadImageFile(png.string(), img, error)) << error;
        ASSERT_EQ(img.width, 120);
        ASSERT_EQ(img.height, 120);
        const uint8_t* mid = img.At(60, 60);
        EXPECT_TRUE(mid[1] > 200 && mid[0] < 50) << "green cube in the middle";
        // Frame 2: the arm has turned 180° (red on the left); frame 4: 360° (on the right).
        bool left = IsRed(img, 32, 60), right = IsRed(img, 88, 60);
        EXPECT_EQ(left, frame == 2);
        EXPECT_EQ(right, frame == 4);
        std::ifstream in(summary);
        Json s = Json::parse(in);
        EXPECT_EQ(s["frames"], 6) << "the run goes on after the screenshot";
    }
    if (!HasFailure()) fs::remove_all(dir);
}

TEST(Screenshot, WindowedRunWritesPng) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (./test starts Xvfb)";
    fs::path dir = WriteShotAssets();
    fs::path png = dir / "window.png";
    ASSERT_EQ(
        RunGame("--assets '" + dir.string() + "' --scene Shot --window 120x120 --frames 3 --screenshot '" +
                    png.string() + "' --screenshot-frame 2",
                true),
        0);
    Image img;
    std::string error;
    ASSERT_TRUE(LoadImageFile(png.string(), img, error)) << error;
    EXPECT_EQ(img.width, 120);
    EXPECT_EQ(img.height, 120);
    const uint8_t* mid = img.At(60, 60);
    EXPECT_TRUE(mid[1] > 200 && mid[0] < 50);
    const uint8_t* corner = img.At(2, 2);
    EXPECT_TRUE(corner[0] < 10 && corner[1] < 10 && corner[2] < 10);
    fs::remove_all(dir);
}

// The sample scene on the null device: everything accepted, nothing dangling, and the same
// draws as on GL frame for frame.
TEST(HeadlessRender, NullDeviceRunsTheSameSceneAsGl) {
    World headless;
    headless.log().SetStderrLevel(LogLevel::Warning);
    auto null = std::make_shared<NullRenderDevice>();
    auto& rs = headless.Add(std::make_unique<RenderSystem>(headless, null));
    headless.AddSubsystem(&rs);
    headless.platform().screenWidth = 270;
    headless.platform().screenHeight = 480;
    ASSERT_TRUE(headless.LoadSceneNow("SampleRender"));
    headless.RunFrames(90);
    EXPECT_EQ(null->BadReferences(), 0);
    EXPECT_EQ(headless.log().ErrorCount(), 0);
    RenderStats a = rs.LastFrameStats();
    EXPECT_GT(a.drawCalls, 10);
    EXPECT_GT(a.meshes, 5);

    rendertest::GlWorld gl(270, 480);
    ASSERT_TRUE(gl.ok()) << gl.error;
    ASSERT_TRUE(gl.world->LoadSceneNow("SampleRender"));
    gl.world->RunFrames(90);
    RenderStats b = gl.rs->LastFrameStats();
    EXPECT_EQ(a.drawCalls, b.drawCalls);
    EXPECT_EQ(a.triangles, b.triangles);
    EXPECT_EQ(a.meshes, b.meshes);
    EXPECT_EQ(a.textures, b.textures);
    // A scene change with the asset cache emptied frees the old scene's device copies: the
    // reloaded scene holds as many as the first one did.
    gl.world->assets().UnloadAll();
    gl.world->LoadScene("SampleRender");
    gl.world->RunFrames(90);
    EXPECT_EQ(gl.rs->device()->Stats().meshes, b.meshes);
    EXPECT_EQ(gl.rs->device()->Stats().textures, b.textures);
}
