#pragma once
// Packs sprite bitmaps into one atlas page (power-of-two width, shelves tallest first) and writes the
// page as PNG plus a frames JSON that the engine's sprite atlases read.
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

// Each sprite gets `spacing` clear pixels around it, its edge pixels repeated into the first one so
// filtering at the border never reads a neighbour. Throws ManifestError naming `atlasName` when the
// sprites do not fit in maxSize x maxSize.
PackedAtlas PackAtlas(const std::string& atlasName, const std::vector<SpriteArt>& sprites, int spacing = 2,
                      int maxSize = 4096);

// Frames JSON: {"image": "<name>.png", "width", "height", "sprites": {name: {x, y, w, h}}}.
std::string FramesJson(const std::string& atlasName, const PackedAtlas& atlas);

}  // namespace atlasgen
