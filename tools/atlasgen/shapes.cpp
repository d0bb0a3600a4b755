/*
 * Shapes here are closures: the basic ones hold their measurements by value, and the combining
 * ones hold copies of the functions they wrap, so calling the outermost one runs the whole tree
 * for one point. FillWith turns a finished function into pixels by sampling it across the image
 * and blending the covered part. Fill and FillGradient share that loop and differ only in the
 * colour they give each row.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace atlasgen {

Sdf Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return glm::length(p - c) - r; };
}

Sdf Ellipse(Vector2 c, Vector2 r) {
    // First-order approximation: exact enough for a one-pixel anti-aliased edge.
    return [=](Vector2 p) {
        Vector2 q = (p - c) / r;
        float k = glm::length(q);
        // At the centre the gradient below would be 0 / 0, so the shorter radius is returned
        // directly.
        if (k < 1e-6f) return -std::min(r.x, r.y);
        // Dividing by the gradient turns the scaled excess back into pixels: with radii (4, 2) and
        // a point 6 to the right, k is 1.5, the gradient 0.25 and the distance 2.
        Vector2 grad = q / (r * k);
        return (k - 1.0f) / std::max(glm::length(grad), 1e-6f);
    };
}

Sdf RoundBox(Vector2 c, Vector2 h, float rad) {
    return [=](Vector2 p) {
        // A corner radius above the shorter half-size is cut to it, so the box ends in round caps.
        float rr = std::min({rad, h.x, h.y});
        Vector2 q = glm::abs(p - c) - h + Vector2(rr);
        return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - rr;
    };
}

Sdf Polygon(std::vector<Vector2> v) {
    return [v = std::move(v)](Vector2 p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        // j trails i, so the first edge joins the last point to the first. Each edge that crosses
        // the point's row on one side of it flips the sign, and an odd count means inside.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vector2 e = v[j] - v[i], w = p - v[i];
            Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Capsule(Vector2 a, Vector2 b, float r) {
    return [=](Vector2 p) {
        Vector2 pa = p - a, ba = b - a;
        float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}

Sdf Ring(Sdf s, float hw) {
    return [=](Vector2 p) { return std::abs(s(p)) - hw; };
}
Sdf Union(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Sdf Grow(Sdf a, float by) {
    return [=](Vector2 p) { return a(p) - by; };
}
Sdf Rotate(Sdf a, Vector2 c, float deg) {
    // The sample point is turned backwards, which turns the shape forwards: positive degrees are
    // clockwise on screen, as y runs down.
    float r = -deg * engine::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return [=](Vector2 p) {
        Vector2 d = p - c;
        return a(c + Vector2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
    };
}

std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int n) {
    std::vector<Vector2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        float a = (-90.0f + 180.0f / n * i) * engine::kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

namespace {
template <class ColorAt>
void FillWith(RgbaImage& img, const Sdf& s, ColorAt colorAt) {
    constexpr int kSub = 4;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            Vector2 centre(x + 0.5f, y + 0.5f);
            float d = s(centre);
            float cover;
            if (d > 1.5f) continue;
            // A pixel's corner is only about 0.71 from its centre, so 1.5 leaves slack for
            // approximate distances.
            if (d < -1.5f) {
                cover = 1.0f;
            } else {
                int in = 0;
                for (int sy = 0; sy < kSub; ++sy)
                    for (int sx = 0; sx < kSub; ++sx)
                        if (s(Vector2(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub)) <= 0) ++in;
                cover = in / float(kSub * kSub);
            }
            if (cover > 0) img.BlendPixel(x, y, colorAt(y), cover);
        }
    }
}
}  // namespace

void Fill(RgbaImage& img, const Sdf& s, const Color& c) {
    FillWith(img, s, [&](int) { return c; });
}

void FillGradient(RgbaImage& img, const Sdf& s, const Color& top, const Color& bottom) {
    // The last row reaches exactly 1; the floor of 1 avoids 0 / 0 in a one-row image.
    float h = std::max(1, img.height() - 1);
    FillWith(img, s, [&](int y) { return Color::Lerp(top, bottom, y / h); });
}

}  // namespace atlasgen
