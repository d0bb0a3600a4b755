// facegen: draws the characters' face textures from a recipe (eyes and mouth per face number,
// skin and ink colours per character). Usage: facegen <Faces.json> <out dir>
// The features are drawn on a clear canvas: the head's own skin shows between them, so the
// face has no edge of its own. The clear pixels keep the skin colour, so filtering and
// mipmaps fade the features into skin, never into a dark fringe.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "tools/common/paint.h"

namespace {

using toolpaint::ParseColor;
using toolpaint::Rgba;

// Drawing in face units: (0, 0) top-left, (1, 1) bottom-right.
class Canvas {
  public:
    explicit Canvas(int size) {
        img.width = img.height = size;
        img.rgba.assign(size_t(size) * size_t(size) * 4, 0);
    }
    // Every pixel becomes `c`, its alpha included.
    void Fill(Rgba c) {
        // This overwrites instead of blending, so it has to come before the shapes.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                uint8_t* p = img.At(x, y);
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    }
    // Every pixel whose centre lies within `d` of the shape gets the colour (soft 1-pixel edge).
    template <class Dist>
    void Shape(Rgba c, Dist dist) {
        // One pixel in face units; the canvas is square, so it serves both axes.
        const float px = 1.0f / float(img.width);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float u = (float(x) + 0.5f) * px, v = (float(y) + 0.5f) * px;
                const float d = dist(u, v);
                // Cover falls from 1 at half a pixel inside the edge to 0 at half a pixel outside.
                // At size 128 a pixel is about 0.0078, so a distance of 0.00195 is a quarter pixel
                // out and gives 0.25.
                const float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
                // The row is flipped: v runs down the face, but its top goes into the last row of
                // the image.
                if (cover > 0) Put(x, img.height - 1 - y, c, cover);
            }
    }
    void Disc(Rgba c, float cx, float cy, float rx, float ry) {
        Shape(c, [=](float u, float v) {
            const float du = (u - cx) / rx, dv = (v - cy) / ry;
            // Exact for a circle. For an ellipse the edge is still at 0, but distances along the
            // longer axis come out short: with radii 0.1 and 0.05, a point 0.1 beyond the long end
            // reads 0.05, so the edge is softer there.
            return (std::sqrt(du * du + dv * dv) - 1) * std::min(rx, ry);
        });
    }
    // An arc of the ellipse around (cx, cy) from angle a0 to a1 (radians, 0 = right, y down).
    void Arc(Rgba c, float cx, float cy, float rx, float ry, float a0, float a1, float width) {
        // The curve is 48 straight strokes. Neighbours share an end point, and the round ends of
        // Line close the joints.
        const int n = 48;
        for (int i = 0; i < n; ++i) {
            const float t0 = a0 + (a1 - a0) * float(i) / n, t1 = a0 + (a1 - a0) * float(i + 1) / n;
            Line(c, cx + rx * std::cos(t0), cy + ry * std::sin(t0), cx + rx * std::cos(t1),
                 cy + ry * std::sin(t1), width);
        }
    }
    void Line(Rgba c, float x0, float y0, float x1, float y1, float width) {
        Shape(c, [=](float u, float v) {
            const float dx = x1 - x0, dy = y1 - y0;
            const float len2 = dx * dx + dy * dy;
            // t is the nearest place along the stroke, 0 at the start and 1 at the end. A stroke
            // of no length keeps t at 0 and becomes a dot; clamping is what rounds the ends.
            float t = len2 > 0 ? ((u - x0) * dx + (v - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            const float ex = u - (x0 + t * dx), ey = v - (y0 + t * dy);
            return std::sqrt(ex * ex + ey * ey) - width * 0.5f;
        });
    }
    engine::Image img;

  private:
    // On a clear pixel the result is the shape's own colour with the cover as alpha; later shapes
    // mix with what is already there.
    void Put(int x, int y, Rgba c, float a) { toolpaint::BlendOver(img.At(x, y), c, a); }
};

constexpr float kPi = 3.14159265f;

// Parts are painted back to front, so the order of calls decides what shows. `left` means the eye
// at the smaller u, and s mirrors the offsets for the other one. An unknown style returns false
// with nothing drawn.
bool DrawEye(Canvas& cv, const std::string& style, float cx, float cy, Rgba ink, bool lashes, bool left) {
    const Rgba white{255, 255, 255, 255};
    if (style == "round") {
        cv.Disc(white, cx, cy, 0.075f, 0.095f);
        cv.Disc(ink, cx, cy + 0.01f, 0.05f, 0.07f);
        cv.Disc(white, cx + 0.018f, cy - 0.02f, 0.016f, 0.016f);
    } else if (style == "squint") {  // > <
        // Both tips point at the nose: with centres at 0.32 and 0.68 they land at 0.37 and 0.63.
        const float s = left ? 1.0f : -1.0f;
        cv.Line(ink, cx - 0.05f * s, cy - 0.045f, cx + 0.05f * s, cy, 0.026f);
        cv.Line(ink, cx + 0.05f * s, cy, cx - 0.05f * s, cy + 0.045f, 0.026f);
    } else if (style == "happy") {  // upside-down arcs
        // From pi to 2 pi the sine is negative, which is the upper half as y runs down. Lowering
        // the centre by 0.03 makes the stroke span cy - 0.03 to cy + 0.03, level with the other
        // eyes.
        cv.Arc(ink, cx, cy + 0.03f, 0.065f, 0.06f, kPi, 2 * kPi, 0.028f);
    } else if (style == "sad") {
        cv.Disc(ink, cx, cy + 0.015f, 0.04f, 0.05f);
        const float s = left ? 1.0f : -1.0f;
        cv.Line(ink, cx - 0.07f * s, cy - 0.085f, cx + 0.05f * s, cy - 0.11f, 0.022f);  // worried brow
        // Returning here leaves out the lashes, even for a character that has them.
        return true;
    } else {
        return false;
    }
    if (lashes) {
        // The sign is the reverse of the one above because lashes point away from the nose: the
        // left one runs from u 0.26 to 0.22.
        const float s = left ? -1.0f : 1.0f;
        cv.Line(ink, cx + 0.06f * s, cy - 0.06f, cx + 0.1f * s, cy - 0.09f, 0.018f);
    }
    return true;
}

// Like DrawEye, this returns false for an unknown style before touching the canvas.
bool DrawMouth(Canvas& cv, const std::string& style, Rgba ink) {
    const Rgba red{200, 60, 70, 255}, white{255, 255, 255, 255};
    if (style == "smile") {
        // The angles pass through pi / 2, the bottom of the ellipse, so the middle sits at v 0.75
        // and the corners higher, near 0.71.
        cv.Arc(ink, 0.5f, 0.68f, 0.11f, 0.07f, 0.15f * kPi, 0.85f * kPi, 0.026f);
    } else if (style == "grit") {
        cv.Disc(ink, 0.5f, 0.75f, 0.12f, 0.05f);
        // Smaller than the ink disc beneath, so a rim of ink stays as the outline; the line then
        // splits the teeth into two rows.
        cv.Disc(white, 0.5f, 0.75f, 0.1f, 0.032f);
        cv.Line(ink, 0.4f, 0.75f, 0.6f, 0.75f, 0.012f);
    } else if (style == "open") {
        cv.Disc(ink, 0.5f, 0.74f, 0.1f, 0.085f);
        cv.Disc(red, 0.5f, 0.77f, 0.07f, 0.045f);
        cv.Disc(white, 0.5f, 0.69f, 0.07f, 0.022f);
    } else if (style == "frown") {
        // The angles pass through 1.5 pi, the top of the ellipse, so the middle is at v 0.76 and
        // the corners droop to about 0.79.
        cv.Arc(ink, 0.5f, 0.82f, 0.09f, 0.06f, 1.15f * kPi, 1.85f * kPi, 0.026f);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: facegen <Faces.json> <out dir>\n");
        return 2;
    }
    nlohmann::json doc;
    // A file that cannot be opened is also reported here, since parsing an empty stream throws.
    try {
        std::ifstream in(argv[1]);
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    const int size = doc.value("size", 128);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "%s: size %d is outside 16..1024\n", argv[1], size);
        return 1;
    }
    const std::filesystem::path out = argv[2];
    // Each character gets every face in the recipe: 2 characters and 4 faces make 8 images.
    for (auto& [name, ch] : doc["characters"].items()) {
        Rgba skin, cheek, ink;
        // A missing colour becomes an empty string, which ParseColor refuses, so all three are
        // required.
        if (!ParseColor(ch.value("skin", ""), skin) || !ParseColor(ch.value("cheek", ""), cheek) ||
            !ParseColor(ch.value("ink", ""), ink)) {
            std::fprintf(stderr, "%s: characters.%s: skin, cheek and ink must be #rrggbb\n", argv[1],
                         name.c_str());
            return 1;
        }
        // Set after parsing, because ParseColor makes the colour opaque. 150 of 255 is about 59 %
        // cover.
        cheek.a = 150;
        const bool lashes = ch.value("lashes", false);
        // The prefix changes only the file name; the folder keeps the character's key.
        const std::string prefix = ch.value("prefix", name);
        std::filesystem::create_directories(out / name);
        for (auto& [no, face] : doc["faces"].items()) {
            Canvas cv(size);
            cv.Fill({skin.r, skin.g, skin.b, 0});
            cv.Disc(cheek, 0.2f, 0.62f, 0.07f, 0.045f);
            cv.Disc(cheek, 0.8f, 0.62f, 0.07f, 0.045f);
            const std::string eyes = face.value("eyes", ""), mouth = face.value("mouth", "");
            if (!DrawEye(cv, eyes, 0.32f, 0.45f, ink, lashes, true) ||
                !DrawEye(cv, eyes, 0.68f, 0.45f, ink, lashes, false)) {
                std::fprintf(stderr, "%s: faces.%s: unknown eyes '%s'\n", argv[1], no.c_str(), eyes.c_str());
                return 1;
            }
            if (!DrawMouth(cv, mouth, ink)) {
                std::fprintf(stderr, "%s: faces.%s: unknown mouth '%s'\n", argv[1], no.c_str(),
                             mouth.c_str());
                return 1;
            }
            std::string error;
            // Prefix "a" and face "3" give a_face3.png.
            const auto file = out / name / (prefix + "_face" + no + ".png");
            if (!engine::SavePng(file.string(), cv.img, error)) {
                std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
                return 1;
            }
        }
    }
    // Written last, so a run that stops on an error does not write the stamp.
    std::ofstream(out / "faces.stamp") << "ok\n";
    return 0;
}
