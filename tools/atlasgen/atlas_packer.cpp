/*
 * Arranges sprite bitmaps on atlas pages, draws the pages and describes them as JSON. Shelves lays
 * sprites out at one given width, Arrange tries many widths and keeps the best layout, and Compose
 * draws it. PackAtlas runs this once for all sprites, while PackPages runs it repeatedly on
 * growing runs of sprites that share a group and language. Layout positions are matched to sprites
 * by index, so both must stay in the same order. FramesJson refers to pages by their place in the
 * vector, so reordering pages after naming their files breaks the link.
 */
#include "atlas_packer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

namespace atlasgen {

namespace {

// Top-left corner of the sprite's own pixels, with the spacing already added.
struct Placement {
    int x = 0, y = 0;
};

// Shelf packing into a page `width` wide; returns the height used, or -1 when a sprite is wider.
int Shelves(const std::vector<const SpriteArt*>& s, const std::vector<size_t>& order, int width, int spacing,
            std::vector<Placement>& out) {
    // Indexed by sprite, not by packing order, so callers can pair it with their own list.
    out.assign(s.size(), {});
    int x = 0, y = 0, shelfH = 0;
    for (size_t i : order) {
        // Padding goes on both sides, so neighbours end up 2 * spacing apart.
        int w = s[i]->image.width() + 2 * spacing, h = s[i]->image.height() + 2 * spacing;
        if (w > width) return -1;
        // An exact fit stays on the shelf: at width 64 and spacing 2, two sprites 28 wide take 32
        // each and fill it, and a third opens a new shelf.
        if (x + w > width) {
            y += shelfH;
            x = 0;
            shelfH = 0;
        }
        out[i] = {x + spacing, y + spacing};
        x += w;
        shelfH = std::max(shelfH, h);
    }
    // The last shelf's height has not been added to y yet.
    return y + shelfH;
}

// Page sides are rounded to 16, not to a power of two: GL 3.3 and GLES 3.0 take any size.
int RoundUp16(int v) {
    // For example 1 and 16 give 16, and 17 gives 32.
    return (v + 15) / 16 * 16;
}

// Copies the frame's border one pixel outward, so the frame must already be drawn on the page.
// Targets off the page are skipped. It needs a spacing of at least 1, or it would overwrite
// neighbours.
void Extrude(engine::RgbaImage& page, const PackedFrame& f) {
    auto clampCopy = [&](int dx, int dy, int sx, int sy) {
        if (dx >= 0 && dy >= 0 && dx < page.width() && dy < page.height()) page.at(dx, dy) = page.at(sx, sy);
    };
    for (int x = f.x; x < f.x + f.w; ++x) {
        clampCopy(x, f.y - 1, x, f.y);
        clampCopy(x, f.y + f.h, x, f.y + f.h - 1);
    }
    // Runs one row past each end to fill the corners too. With f.y = 10 and f.h = 4 it covers rows
    // 9 to 14, where 9 reads row 10 and 14 reads row 13.
    for (int y = f.y - 1; y <= f.y + f.h; ++y) {
        int sy = std::clamp(y, f.y, f.y + f.h - 1);
        clampCopy(f.x - 1, y, f.x, sy);
        clampCopy(f.x + f.w, y, f.x + f.w - 1, sy);
    }
}


struct Layout {
    int width = 0, height = 0;  // 0 x 0: does not fit
    std::vector<Placement> places;
};

// The smallest page `sprites` fit in, at most maxWidth x maxHeight.
Layout Arrange(const std::vector<const SpriteArt*>& sprites, int spacing, int maxWidth, int maxHeight) {
    // Sorts indices rather than sprites, so places stay in the caller's order. The stable sort
    // keeps sprites of equal height in input order.
    std::vector<size_t> order(sprites.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sprites[a]->image.height() > sprites[b]->image.height();
    });
    // Widths in steps of 16, like the heights: GL 3.3 and GLES 3.0 take any size, and a page
    // exactly as wide as its sprites need wastes no texture memory on a power of two.
    int widest = 16;
    // Any narrower page would make Shelves return -1.
    for (const SpriteArt* s : sprites) widest = std::max(widest, s->image.width() + 2 * spacing);
    Layout best;
    std::vector<Placement> trial;
    for (int w = RoundUp16(widest); w <= maxWidth; w += 16) {
        int used = Shelves(sprites, order, w, spacing, trial);
        if (used < 0) continue;
        // The minimum of 1 gives an empty list a 16 x 16 page, keeping width 0 as the sign for
        // "does not fit".
        int h = RoundUp16(std::max(used, 1));
        // Goes on instead of stopping, since a wider page may need fewer shelves and so less
        // height.
        if (h > maxHeight) continue;
        // Smallest page wins; between equal areas the squarer one.
        int64_t area = int64_t(w) * h, bestArea = int64_t(best.width) * best.height;
        // A 64 x 64 page replaces a 32 x 128 one of equal area. On a full tie the narrower page,
        // tried first, stays.
        if (best.width == 0 || area < bestArea ||
            (area == bestArea && std::abs(w - h) < std::abs(best.width - best.height))) {
            best.width = w;
            best.height = h;
            best.places = trial;
        }
    }
    return best;
}

PackedAtlas Compose(const std::vector<const SpriteArt*>& sprites, const Layout& layout, int spacing) {
    PackedAtlas out;
    out.page = engine::RgbaImage(layout.width, layout.height);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteArt& s = *sprites[i];
        PackedFrame f{s.name, layout.places[i].x, layout.places[i].y, s.image.width(), s.image.height()};
        out.page.CopyImage(s.image, f.x, f.y);
        // Without spacing there is no free border to write into.
        if (spacing > 0) Extrude(out.page, f);
        out.frames.push_back(f);
    }
    return out;
}

// Returns the language of a name ending in "_en" or "_jp", else "". Something must precede the
// suffix, so "_en" alone has no language.
std::string LanguageOf(const std::string& name) {
    for (const char* lang : {"en", "jp"})
        if (name.size() > 3 && name.compare(name.size() - 3, 3, std::string("_") + lang) == 0) return lang;
    return "";
}

}  // namespace

PackedAtlas PackAtlas(const std::string& atlasName, const std::vector<SpriteArt>& sprites, int spacing,
                      int maxSize) {
    std::vector<const SpriteArt*> all;
    for (const SpriteArt& s : sprites) all.push_back(&s);
    Layout layout = Arrange(all, spacing, maxSize, maxSize);
    if (layout.width == 0)
        throw ManifestError(
            fmt::format("atlas {}: sprites do not fit in {} x {}", atlasName, maxSize, maxSize));
    return Compose(all, layout, spacing);
}

std::vector<PackedPage> PackPages(const std::string& atlasName, const std::vector<SpriteArt>& sprites,
                                  int spacing, int pageWidth, int pageHeight) {
    // Page sets in the order their first sprite comes.
    std::vector<std::pair<std::string, std::string>> keys;
    // sets[i] holds the sprites of keys[i], so both grow together.
    std::vector<std::vector<const SpriteArt*>> sets;
    for (const SpriteArt& s : sprites) {
        std::pair<std::string, std::string> key{s.pageGroup, LanguageOf(s.name)};
        auto it = std::find(keys.begin(), keys.end(), key);
        if (it == keys.end()) {
            keys.push_back(key);
            sets.emplace_back();
            // push_back may have moved the keys, which makes the old iterator invalid.
            it = keys.end() - 1;
        }
        sets[size_t(it - keys.begin())].push_back(&s);
    }
    std::vector<PackedPage> pages;
    for (size_t k = 0; k < sets.size(); ++k) {
        const std::vector<const SpriteArt*>& set = sets[k];
        size_t first = 0;
        while (first < set.size()) {
            // As many of the next sprites, in manifest order, as one page holds.
            std::vector<const SpriteArt*> run, fitting;
            Layout fits;
            for (size_t i = first; i < set.size(); ++i) {
                run.push_back(set[i]);
                // Lays out the whole run again, because a taller newcomer can change every shelf.
                Layout trial = Arrange(run, spacing, pageWidth, pageHeight);
                // The first sprite that does not fit ends the page, even if a later, smaller one
                // would fit; that keeps manifest order.
                if (trial.width == 0) break;
                fits = std::move(trial);
                fitting = run;
            }
            if (fitting.empty()) {
                // Bigger than a page: alone, on a page its size.
                fitting = {set[first]};
                // A 1100 x 200 sprite with spacing 2 gets a page of 1104 x 208.
                fits = Arrange(fitting, spacing, 4096, 4096);
                if (fits.width == 0)
                    throw ManifestError(fmt::format("atlas {}: sprite \"{}\" does not fit in 4096 x 4096",
                                                    atlasName, set[first]->name));
            }
            pages.push_back({keys[k].first, keys[k].second, Compose(fitting, fits, spacing)});
            // At least one sprite was placed, so the loop always advances.
            first += fitting.size();
        }
    }
    return pages;
}

std::string PageFileName(const std::string& atlasName, size_t index) {
    return fmt::format("{}-{}.png", atlasName, index);
}

std::string FramesJson(const std::string& atlasName, const std::vector<PackedPage>& pages) {
    nlohmann::ordered_json j;
    j["pages"] = nlohmann::ordered_json::array();
    nlohmann::ordered_json frames = nlohmann::ordered_json::object();
    for (size_t i = 0; i < pages.size(); ++i) {
        const PackedPage& p = pages[i];
        j["pages"].push_back({{"image", PageFileName(atlasName, i)},
                              {"width", p.atlas.page.width()},
                              {"height", p.atlas.page.height()},
                              {"language", p.language},
                              {"group", p.group}});
        // Frames are keyed by sprite name, so a repeated name keeps only its last rectangle.
        for (const PackedFrame& f : p.atlas.frames)
            frames[f.name] = {{"page", i}, {"x", f.x}, {"y", f.y}, {"w", f.w}, {"h", f.h}};
    }
    j["sprites"] = frames;
    return j.dump(1) + "\n";
}

}  // namespace atlasgen
