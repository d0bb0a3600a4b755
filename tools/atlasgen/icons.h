#pragma once
// The vector icons of the GUI art, drawn into a bitmap of the requested size.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/gui/rgba_image.h"

namespace atlasgen {

struct IconColors {
    engine::Color fill{1, 1, 1, 1};
    engine::Color outline{0, 0, 0, 1};
    float outlineWidth = 0;                     // pixels; 0 = no outline
    engine::Color accent{0.2f, 0.2f, 0.2f, 1};  // secondary colour (patches, stripes, holes)
};

// Shape names: star, lock, coin, pin, arrow, infinity, hand, check, cross, ball_soccer,
// ball_americanfootball, ball_superball, ball_bowling, ball_beachball, ball_kettle, ball_tire,
// ball_cushioncube, ball_drum, ball_can. `angle` turns the icon clockwise (degrees).
const std::vector<std::string>& IconShapes();
bool IsIconShape(const std::string& shape);

// Draws `shape` centred in a width x height bitmap, leaving room for the outline.
engine::RgbaImage DrawIcon(const std::string& shape, int width, int height, const IconColors& colors,
                           float angle = 0);

}  // namespace atlasgen
