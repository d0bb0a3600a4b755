// texgen: draws the ball slot textures from a recipe (base colour, bands across the ball, a row of
// slot marks). The picture wraps a sphere: u runs around the equator, v from pole to pole.
// Usage: texgen <Balls.json> <out dir>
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

void Put(engine::Image& img, int x, int y, Rgba c, float cover) { toolpaint::Blend(img.At(x, y), c, cover); }

// A band between v0 and v1 (0 = bottom row, 1 = top row), all the way round.
void Band(engine::Image& img, Rgba c, float v0, float v1) {
    for (int y = 0; y < img.height; ++y) {
        const float v = (float(y) + 0.5f) / float(img.height);
        if (v < v0 || v > v1) continue;
        for (int x = 0; x < img.width; ++x) Put(img, x, y, c, 1);
    }
}

// A round dot at (u, v); the radius is in v units and stretched along u so it stays round on the
// sphere's equator (the picture is twice as wide as it is tall).
void Dot(engine::Image& img, Rgba c, float cu, float cv, float r) {
    const float aspect = float(img.width) / float(img.height) / 2.0f;
    const float px = 1.0f / float(img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float u = (float(x) + 0.5f) / float(img.width), v = (float(y) + 0.5f) / float(img.height);
            float du = std::fabs(u - cu);
            du = std::min(du, 1 - du) * 2.0f * aspect;  // wraps round the seam
            const float dv = v - cv;
            const float d = std::sqrt(du * du + dv * dv) - r;
            const float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
            if (cover > 0) Put(img, x, y, c, cover);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: texgen <Balls.json> <out dir>\n");
        return 2;
    }
    nlohmann::json doc;
    try {
        std::ifstream in(argv[1]);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", argv[1]);
            return 1;
        }
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    const int width = doc.value("width", 128), height = doc.value("height", 64);
    if (width < 16 || width > 1024 || height < 16 || height > 1024) {
        std::fprintf(stderr, "%s: width and height must lie within 16..1024\n", argv[1]);
        return 1;
    }
    const std::string prefix = doc.value("prefix", "ball_");
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    if (!doc.contains("slots") || !doc["slots"].is_object()) {
        std::fprintf(stderr, "%s: slots must be an object of slot number to recipe\n", argv[1]);
        return 1;
    }
    for (auto& [no, slot] : doc["slots"].items()) {
        const std::string where = std::string(argv[1]) + ": slots." + no;
        Rgba base, mark;
        if (!ParseColor(slot.value("base", ""), base) || !ParseColor(slot.value("mark", ""), mark)) {
            std::fprintf(stderr, "%s: base and mark must be #rrggbb\n", where.c_str());
            return 1;
        }
        engine::Image img;
        img.width = width;
        img.height = height;
        img.rgba.assign(size_t(width) * size_t(height) * 4, 0);
        Band(img, base, 0, 1);
        for (auto& band : slot.value("bands", nlohmann::json::array())) {
            Rgba c;
            const float from = band.value("from", 0.0f), to = band.value("to", 0.0f);
            if (!ParseColor(band.value("color", ""), c) || from < 0 || to > 1 || from >= to) {
                std::fprintf(stderr, "%s: each band needs a #rrggbb color and 0 <= from < to <= 1\n",
                             where.c_str());
                return 1;
            }
            Band(img, c, from, to);
        }
        // The slot mark: as many dots as the slot's number plus one, side by side on the upper half,
        // so the three slots read apart even when the material tints them.
        const int marks = slot.value("marks", 1);
        if (marks < 1 || marks > 8) {
            std::fprintf(stderr, "%s: marks %d is outside 1..8\n", where.c_str(), marks);
            return 1;
        }
        const float r = slot.value("markRadius", 0.06f);
        for (int i = 0; i < marks; ++i) {
            const float u =
                0.25f + (float(i) - float(marks - 1) / 2.0f) * r * 2.6f * float(height) / float(width);
            Dot(img, mark, u, 0.72f, r);
            Dot(img, mark, u + 0.5f, 0.72f, r);  // and on the far side
        }
        std::string error;
        const auto file = out / (prefix + no + ".png");
        if (!engine::SavePng(file.string(), img, error)) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
            return 1;
        }
    }
    std::ofstream(out / "balls.stamp") << "ok\n";
    return 0;
}
