// The first course opens with its fly-over under the mission card, as a player sees it: pictures
// of the real game, drawn headless by the offscreen driver, at a moment of the first shot and of
// the second. The card stays; the course behind it moves on to another view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/gui/rgba_image.h"

namespace {

namespace fs = std::filesystem;

engine::RgbaImage Picture(const fs::path& dir, int frame) {
    const fs::path png = dir / ("frame" + std::to_string(frame) + ".png");
    const std::string cmd = std::string("env -u DISPLAY '") + STRIKE_EXECUTABLE +
                            "' --headless --scene Stage100 --lang en --seed 3 --data-dir '" + (dir / "save").string() +
                            "' --frames " + std::to_string(frame + 1) + " --screenshot '" + png.string() +
                            "' --screenshot-frame " + std::to_string(frame) + " --log-level error";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string error;
    engine::RgbaImage img = engine::RgbaImage::LoadPng(png.string(), &error);
    EXPECT_TRUE(error.empty()) << error;
    return img;
}

// Share of pixels in rows [y0, y1) whose colour differs clearly between the two pictures.
double Changed(const engine::RgbaImage& a, const engine::RgbaImage& b, int y0, int y1) {
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.width(); x += 2) {
            const auto &p = a.at(x, y), &q = b.at(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
            ++all;
        }
    return double(changed) / all;
}

TEST(FlyOverScreen, TheCardStaysWhileTheCourseIsShownFromAnotherShot) {
    const fs::path dir = fs::temp_directory_path() / ("flyover_screen_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // 1 s in: the first shot; 6.5 s in: the second (4 s shown, then the fade through black).
    const engine::RgbaImage first = Picture(dir, 60), second = Picture(dir, 390);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.width(), second.width());
    const int h = first.height();
    // Rows from the top (the picture's first row is the screen's top): the card sits across the
    // upper middle, the course shows below it.
    EXPECT_LT(Changed(first, second, int(h * 0.30), int(h * 0.45)), 0.15) << "the mission card stays";
    EXPECT_GT(Changed(first, second, int(h * 0.58), int(h * 0.72)), 0.30) << "the course is seen from another shot";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
