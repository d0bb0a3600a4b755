#pragma once
// Signed-distance shapes for the generated art: every shape is a function giving the distance in
// pixels from a point to its edge (negative inside). Filling one gives anti-aliased edges for free,
// and unions, cuts and outlines are min/max of distances.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/gui/rgba_image.h"

namespace atlasgen {

using engine::Color;
using engine::RgbaImage;
using engine::Vector2;
using Sdf = std::function<float(Vector2)>;

Sdf Circle(Vector2 centre, float radius);
Sdf Ellipse(Vector2 centre, Vector2 radii);
Sdf RoundBox(Vector2 centre, Vector2 halfSize, float cornerRadius);
Sdf Polygon(std::vector<Vector2> points);
Sdf Capsule(Vector2 a, Vector2 b, float radius);
Sdf Ring(Sdf shape, float halfWidth);  // a band of 2 * halfWidth along the edge
Sdf Union(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);  // positive grows, negative shrinks
Sdf Rotate(Sdf a, Vector2 centre, float degrees);

// Regular star of `points` tips, first tip straight up (image y is down).
std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner, int points = 5);

// Paints the inside of `shape` (4x4 supersampled coverage) in `color`, source-over.
void Fill(RgbaImage& img, const Sdf& shape, const Color& color);
// Fill with a top-to-bottom gradient between two colours across the image height.
void FillGradient(RgbaImage& img, const Sdf& shape, const Color& top, const Color& bottom);

}  // namespace atlasgen
