#include "atlas_packer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace atlasgen {

namespace {

struct Placement {
    int x = 0, y = 0;
};

// Shelf packing into a page `width` wide; returns the height used, or -1 when a sprite is wider.
int Shelves(const std::vector<SpriteArt>& s, const std::vector<size_t>& order, int width, int spacing,
            std::vector<Placement>& out) {
    out.assign(s.size(), {});
    int x = 0, y = 0, shelfH = 0;
    for (size_t i : order) {
        int w = s[i].image.width() + 2 * spacing, h = s[i].image.height() + 2 * spacing;
        if (w > width) return -1;
        if (x + w > width) {
            y += shelfH;
            x = 0;
            shelfH = 0;
        }
        out[i] = {x + spacing, y + spacing};
        x += w;
        shelfH = std::max(shelfH, h);
    }
    return y + shelfH;
}

// Page heights are rounded to 16 rows, not to a power of two: GL 3.3 and GLES 3.0 take any size.
int RoundUp16(int v) {
    return (v + 15) / 16 * 16;
}

void Extrude(engine::RgbaImage& page, const PackedFrame& f) {
    auto clampCopy = [&](int dx, int dy, int sx, int sy) {
        if (dx >= 0 && dy >= 0 && dx < page.width() && dy < page.height()) page.at(dx, dy) = page.at(sx, sy);
    };
    for (int x = f.x; x < f.x + f.w; ++x) {
        clampCopy(x, f.y - 1, x, f.y);
        clampCopy(x, f.y + f.h, x, f.y + f.h - 1);
    }
    for (int y = f.y - 1; y <= f.y + f.h; ++y) {
        int sy = std::clamp(y, f.y, f.y + f.h - 1);
        clampCopy(f.x - 1, y, f.x, sy);
        clampCopy(f.x + f.w, y, f.x + f.w - 1, sy);
    }
}

}  // namespace

PackedAtlas PackAtlas(const std::string& atlasName, const std::vector<SpriteArt>& sprites, int spacing,
                      int maxSize) {
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sprites[a].image.height() > sprites[b].image.height();
    });
    int bestW = 0, bestH = 0;
    std::vector<Placement> best, trial;
    for (int w = 64; w <= maxSize; w *= 2) {
        int used = Shelves(sprites, order, w, spacing, trial);
        if (used < 0) continue;
        int h = RoundUp16(std::max(used, 1));
        if (h > maxSize) continue;
        // Smallest page wins; between equal areas the squarer one.
        int64_t area = int64_t(w) * h, bestArea = int64_t(bestW) * bestH;
        if (bestW == 0 || area < bestArea ||
            (area == bestArea && std::abs(w - h) < std::abs(bestW - bestH))) {
            bestW = w;
            bestH = h;
            best = trial;
        }
    }
    if (bestW == 0)
        throw ManifestError(
            fmt::format("atlas {}: sprites do not fit in {} x {}", atlasName, maxSize, maxSize));
    PackedAtlas out;
    out.page = engine::RgbaImage(bestW, bestH);
    for (size_t i = 0; i < sprites.size(); ++i) {
        PackedFrame f{sprites[i].name, best[i].x, best[i].y, sprites[i].image.width(),
                      sprites[i].image.height()};
        out.page.CopyImage(sprites[i].image, f.x, f.y);
        if (spacing > 0) Extrude(out.page, f);
        out.frames.push_back(f);
    }
    return out;
}

std::string FramesJson(const std::string& atlasName, const PackedAtlas& atlas) {
    nlohmann::ordered_json j;
    j["image"] = atlasName + ".png";
    j["width"] = atlas.page.width();
    j["height"] = atlas.page.height();
    nlohmann::ordered_json frames = nlohmann::ordered_json::object();
    for (const PackedFrame& f : atlas.frames)
        frames[f.name] = {{"x", f.x}, {"y", f.y}, {"w", f.w}, {"h", f.h}};
    j["sprites"] = frames;
    return j.dump(1) + "\n";
}

}  // namespace atlasgen
