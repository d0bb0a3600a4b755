#pragma once
// Packs sprite bitmaps into atlas pages (sides in steps of 16, shelves tallest first) and writes the
// frames JSON that the engine's sprite atlases read.
//
// Pages are what the game uploads and lets go of, so each holds sprites that are drawn together:
// one page set per language ("_en", "_jp" names, and the rest) and per group a manifest entry
// names ("page"), filled in manifest order up to a page size; a screen then uploads the pages
// of the sprites it shows rather than the whole atlas.
#include <string>
#include <vector>

#include "manifest.h"

namespace atlasgen {

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // pixel rectangle in the page, y down
};

struct PackedAtlas {
    engine::RgbaImage page;
    std::vector<PackedFrame> frames;  // in the order the sprites were given
};

struct PackedPage {
    std::string group;     // the entries' "page" ("" when they name none)
    std::string language;  // "en", "jp" or "" (both)
    PackedAtlas atlas;
};

// Pages of at most pageWidth x pageHeight (a sprite bigger than that gets a page of its own), in
// the order their first sprite comes in `sprites`. Throws ManifestError as PackAtlas does. The
// default is 2 MB of texture a page: wide enough for the widest banners, small enough that a
// screen showing one sprite of a page pays little for the rest.
std::vector<PackedPage> PackPages(const std::string& atlasName, const std::vector<SpriteArt>& sprites,
                                  int spacing = 2, int pageWidth = 1024, int pageHeight = 512);
// The picture file of page `index`: "<atlas>-<index>.png".
std::string PageFileName(const std::string& atlasName, size_t index);

// Each sprite gets `spacing` clear pixels around it, its edge pixels repeated into the first one so
// filtering at the border never reads a neighbour. Throws ManifestError naming `atlasName` when the
// sprites do not fit in maxSize x maxSize.
PackedAtlas PackAtlas(const std::string& atlasName, const std::vector<SpriteArt>& sprites, int spacing = 2,
                      int maxSize = 4096);

// Frames JSON: {"pages": [{"image", "width", "height", "language", "group"}, ...],
//               "sprites": {name: {"page", "x", "y", "w", "h"}}}.
std::string FramesJson(const std::string& atlasName, const std::vector<PackedPage>& pages);

}  // namespace atlasgen
