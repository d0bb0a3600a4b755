// icongen: draws the desktop icon (a pin and a ball on an island in the sea, on a rounded tile)
// with the GUI art's own shapes and icons, at the sizes the desktop asks for.
//
//   icongen OUT_DIR SIZE...      writes OUT_DIR/<SIZE>/strike-isles.png for each size
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "icons.h"
#include "shapes.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Vector2;

namespace {

// Every position is a fraction of the size, so the layout is the same at each size. The layers go
// on back to front: tile, sand, grass, pin, ball.
engine::RgbaImage DrawAppIcon(int size) {
    const float s = float(size);
    engine::RgbaImage img(size, size);
    // The tile: sky over sea.
    atlasgen::FillGradient(img, atlasgen::RoundBox({s / 2, s / 2}, {s * 0.47f, s * 0.47f}, s * 0.18f),
                           Color{0.45f, 0.80f, 1.00f, 1}, Color{0.08f, 0.36f, 0.75f, 1});
    // The island and its beach.
    atlasgen::Fill(img, atlasgen::Ellipse({s * 0.5f, s * 0.72f}, {s * 0.40f, s * 0.14f}), Color{0.96f, 0.88f, 0.62f, 1});
    // Smaller and a little higher than the sand. The sand spans 0.58 to 0.86 of the height and the
    // grass 0.59 to 0.81, so the beach shows mostly along the lower edge.
    atlasgen::Fill(img, atlasgen::Ellipse({s * 0.5f, s * 0.70f}, {s * 0.34f, s * 0.11f}), Color{0.30f, 0.75f, 0.32f, 1});
    atlasgen::IconColors pin;
    pin.fill = Color{1, 1, 1, 1};
    pin.outline = Color{0.10f, 0.15f, 0.30f, 1};
    // The outline grows with the icon, 4 pixels at 256, but stays at 1 below 64 so it does not
    // fade out.
    pin.outlineWidth = std::max(1.0f, s / 64);
    pin.accent = Color{0.90f, 0.15f, 0.15f, 1};
    // Fractions are cut off: size 48 gives 16 by 29.
    const int pinW = int(s * 0.34f), pinH = int(s * 0.62f);
    img.BlendImage(atlasgen::DrawIcon("pin", pinW, pinH, pin), int(s * 0.50f), int(s * 0.12f));
    atlasgen::IconColors ball;
    ball.fill = Color{0.18f, 0.22f, 0.55f, 1};
    ball.outline = Color{0.05f, 0.08f, 0.20f, 1};
    ball.outlineWidth = std::max(1.0f, s / 64);
    ball.accent = Color{0.05f, 0.05f, 0.10f, 1};
    const int ballD = int(s * 0.36f);
    img.BlendImage(atlasgen::DrawIcon("ball_bowling", ballD, ballD, ball), int(s * 0.14f), int(s * 0.42f));
    return img;
}

bool Save(const engine::RgbaImage& img, const fs::path& file) {
    fs::create_directories(file.parent_path());
    // The surface borrows the image's pixels without copying them, so img must outlive it, and
    // freeing the surface leaves them alone. Rows are tightly packed, hence width * 4.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.data()), img.width(), img.height(),
                                                          32, img.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    // Writing beside the target and renaming afterwards keeps a half-written icon from appearing
    // under the final name.
    const fs::path tmp = file.string() + ".tmp";
    const bool ok = surf && IMG_SavePNG(surf, tmp.string().c_str()) == 0;
    if (surf) SDL_FreeSurface(surf);
    if (!ok) return false;
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icongen OUT_DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        // Text that is not a number becomes 0 and fails the range check. Sizes are handled in
        // turn, so icons made before a bad one remain.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "icongen: size '%s' must be 16..1024\n", argv[i]);
            return 2;
        }
        const fs::path file = fs::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "strike-isles.png";
        if (!Save(DrawAppIcon(size), file)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
