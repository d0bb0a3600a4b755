/*
 * Turns a shape name into a bitmap by composing distance functions and filling them in order.
 * Build looks the name up and returns coloured layers already in pixel coordinates, placed by the
 * Frame that DrawIcon chose to fit the bitmap. DrawIcon may then stretch or rotate those layers by
 * wrapping their distance functions, so geometry stays exact and nothing is resampled. The outline
 * is painted first, from the union of the layers, and the layers go over it from first to last.
 * The names in IconShapes and the branches of Build have to be kept in step by hand.
 */
#include "icons.h"

#include <algorithm>
#include <cmath>

#include "shapes.h"

namespace atlasgen {

namespace {

using engine::Color;

// One filled shape of an icon. Position in the vector is paint order, so a later layer covers an
// earlier one.
struct Layer {
    Sdf shape;
    Color color;
};

// The factor is the share of brightness kept, so 0.35 is much darker than 0.7. Alpha stays as it
// was.
Color Darker(const Color& c, float f) {
    return Color(c.r * f, c.g * f, c.b * f, c.a);
}
// Here the factor is the distance travelled towards white: a channel of 0.5 with f = 0.7 becomes
// 0.85. The white target carries the alpha of c, so blending leaves the opacity alone.
Color Lighter(const Color& c, float f) {
    return Color::Lerp(c, Color(1, 1, 1, c.a), f);
}

// Every icon is built in a unit box: centre (0.5, 0.5), size 1, y down; Place maps it to pixels.
struct Frame {
    // Pixel position of the unit box's top left corner; scale is the side of that box in pixels.
    Vector2 origin;
    float scale;
    // Positions go through P and lengths through L. With origin (10, 0) and scale 40, P(0.5, 0.5)
    // is (30, 20) while L(0.5) is 20; passing a radius through P would wrongly add the origin to
    // it.
    Vector2 P(float x, float y) const { return origin + Vector2(x, y) * scale; }
    float L(float v) const { return v * scale; }
};

// An unknown name matches no branch and gives an empty list, which DrawIcon turns into a bitmap
// with nothing painted on it. Line widths go through f.L as well, so the details scale with the
// icon.
std::vector<Layer> Build(const std::string& s, const Frame& f, const IconColors& c) {
    std::vector<Layer> out;
    auto add = [&](Sdf sh, Color col) { out.push_back({std::move(sh), col}); };
    if (s == "star") {
        std::vector<Vector2> pts;
        // The star's corners are computed in unit coordinates, so each one is mapped to pixels
        // before the polygon is made.
        for (Vector2 p : StarPoints({0.5f, 0.53f}, 0.5f, 0.21f)) pts.push_back(f.P(p.x, p.y));
        add(Polygon(pts), c.fill);
    } else if (s == "lock") {
        // The loop comes first because its lower part has to vanish behind the body: it reaches
        // down to 0.75, and the body covers from 0.42 downwards.
        add(Ring(Capsule(f.P(0.5f, 0.30f), f.P(0.5f, 0.55f), f.L(0.2f)), f.L(0.055f)), c.accent);
        add(RoundBox(f.P(0.5f, 0.68f), Vector2(f.L(0.34f), f.L(0.26f)), f.L(0.07f)), c.fill);
        add(Union(Circle(f.P(0.5f, 0.63f), f.L(0.07f)),
                  Capsule(f.P(0.5f, 0.63f), f.P(0.5f, 0.78f), f.L(0.035f))),
            Darker(c.fill, 0.35f));
    } else if (s == "coin") {
        add(Circle(f.P(0.5f, 0.5f), f.L(0.48f)), c.fill);
        add(Ring(Circle(f.P(0.5f, 0.5f), f.L(0.36f)), f.L(0.03f)), Darker(c.fill, 0.7f));
        add(RoundBox(f.P(0.5f, 0.5f), Vector2(f.L(0.07f), f.L(0.2f)), f.L(0.03f)), Darker(c.fill, 0.7f));
        add(Circle(f.P(0.36f, 0.32f), f.L(0.06f)), Lighter(c.fill, 0.7f));
    } else if (s == "pin") {
        Sdf body = Union(Union(Circle(f.P(0.5f, 0.17f), f.L(0.12f)),
                               Ellipse(f.P(0.5f, 0.68f), Vector2(f.L(0.2f), f.L(0.3f)))),
                         Capsule(f.P(0.5f, 0.2f), f.P(0.5f, 0.5f), f.L(0.07f)));
        // Cuts the silhouette to the band 0.03 to 0.97. The lower ellipse reaches 0.98, so this
        // gives the pin a flat foot.
        body = Intersect(body, RoundBox(f.P(0.5f, 0.5f), Vector2(f.L(0.5f), f.L(0.47f)), 0));
        add(body, c.fill);
        // The stripes are thin bands intersected with the body, so their ends follow its curve.
        // They cover 0.305 to 0.365 and 0.375 to 0.435, leaving a narrow gap between them.
        add(Intersect(body, RoundBox(f.P(0.5f, 0.335f), Vector2(f.L(0.5f), f.L(0.03f)), 0)), c.accent);
        add(Intersect(body, RoundBox(f.P(0.5f, 0.405f), Vector2(f.L(0.5f), f.L(0.03f)), 0)), c.accent);
    } else if (s == "arrow") {
        add(Polygon({f.P(0.5f, 0.02f), f.P(0.95f, 0.5f), f.P(0.68f, 0.5f), f.P(0.68f, 0.98f),
                     f.P(0.32f, 0.98f), f.P(0.32f, 0.5f), f.P(0.05f, 0.5f)}),
            c.fill);
    } else if (s == "infinity") {
        float w = f.L(0.085f);
        // The two loops meet exactly at the middle, 0.29 + 0.21 = 0.71 - 0.21 = 0.5, and are
        // joined into one layer.
        add(Union(Ring(Ellipse(f.P(0.29f, 0.5f), Vector2(f.L(0.21f), f.L(0.2f))), w),
                  Ring(Ellipse(f.P(0.71f, 0.5f), Vector2(f.L(0.21f), f.L(0.2f))), w)),
            c.fill);
    } else if (s == "hand") {
        Sdf finger = Capsule(f.P(0.42f, 0.14f), f.P(0.42f, 0.55f), f.L(0.085f));
        Sdf palm = RoundBox(f.P(0.53f, 0.7f), Vector2(f.L(0.22f), f.L(0.2f)), f.L(0.1f));
        Sdf thumb = Capsule(f.P(0.3f, 0.62f), f.P(0.2f, 0.5f), f.L(0.075f));
        Sdf knuckles = Union(Capsule(f.P(0.58f, 0.5f), f.P(0.58f, 0.62f), f.L(0.075f)),
                             Capsule(f.P(0.7f, 0.53f), f.P(0.7f, 0.64f), f.L(0.07f)));
        add(Union(Union(finger, palm), Union(thumb, knuckles)), c.fill);
        add(Ring(Capsule(f.P(0.42f, 0.14f), f.P(0.42f, 0.2f), f.L(0.045f)), f.L(0.012f)),
            Darker(c.fill, 0.7f));
    } else if (s == "check") {
        add(Union(Capsule(f.P(0.15f, 0.55f), f.P(0.4f, 0.8f), f.L(0.08f)),
                  Capsule(f.P(0.4f, 0.8f), f.P(0.88f, 0.22f), f.L(0.08f))),
            c.fill);
    } else if (s == "cross") {
        add(Union(Capsule(f.P(0.18f, 0.18f), f.P(0.82f, 0.82f), f.L(0.09f)),
                  Capsule(f.P(0.82f, 0.18f), f.P(0.18f, 0.82f), f.L(0.09f))),
            c.fill);
    } else if (s == "ball_soccer") {
        add(Circle(f.P(0.5f, 0.5f), f.L(0.48f)), c.fill);
        std::vector<Vector2> pent;
        for (int i = 0; i < 5; ++i) {
            // With y pointing down, -90 degrees is straight up, so the first corner of the
            // pentagon is at (0.5, 0.35).
            float a = (-90.0f + 72.0f * i) * engine::kDeg2Rad;
            pent.push_back(f.P(0.5f + 0.15f * std::cos(a), 0.5f + 0.15f * std::sin(a)));
        }
        add(Polygon(pent), c.accent);
        Sdf ball = Circle(f.P(0.5f, 0.5f), f.L(0.48f));
        for (int i = 0; i < 5; ++i) {
            // Starting at -54 puts each patch halfway between two pentagon corners, 36 degrees on.
            // A patch reaches 0.43 + 0.12 = 0.55 from the centre, beyond the ball's 0.48, so it is
            // clipped to the ball.
            float a = (-54.0f + 72.0f * i) * engine::kDeg2Rad;
            add(Intersect(ball,
                          Circle(f.P(0.5f + 0.43f * std::cos(a), 0.5f + 0.43f * std::sin(a)), f.L(0.12f))),
                c.accent);
        }
    } else if (s == "ball_americanfootball") {
        Sdf ball = Rotate(Ellipse(f.P(0.5f, 0.5f), Vector2(f.L(0.48f), f.L(0.3f))), f.P(0.5f, 0.5f), -35);
        add(ball, c.fill);
        // The seam is written with its slope built in, about 35 degrees, to match the rotated
        // ellipse; it isn't passed through Rotate itself.
        Sdf laces = Capsule(f.P(0.36f, 0.6f), f.P(0.64f, 0.4f), f.L(0.025f));
        for (float t : {0.3f, 0.43f, 0.57f, 0.7f}) {
            // t is the fraction along the seam: t = 0.3 gives (0.444, 0.54). The stitch direction
            // (0.2, 0.28) is at right angles to the seam's (0.28, -0.2), so changing the seam
            // means changing this too.
            Vector2 m = f.P(0.36f + 0.28f * t, 0.6f - 0.2f * t);
            Vector2 d = Vector2(0.2f, 0.28f) * f.L(0.25f);
            laces = Union(laces, Capsule(m - d, m + d, f.L(0.022f)));
        }
        add(laces, c.accent);
    } else if (s == "ball_superball") {
        add(Circle(f.P(0.5f, 0.5f), f.L(0.48f)), c.fill);
        add(Ring(Circle(f.P(0.5f, 0.5f), f.L(0.3f)), f.L(0.05f)), c.accent);
        add(Circle(f.P(0.36f, 0.33f), f.L(0.09f)), Lighter(c.fill, 0.8f));
    } else if (s == "ball_bowling") {
        add(Circle(f.P(0.5f, 0.5f), f.L(0.48f)), c.fill);
        for (Vector2 h : {Vector2(0.42f, 0.3f), Vector2(0.58f, 0.3f), Vector2(0.5f, 0.45f)})
            add(Circle(f.P(h.x, h.y), f.L(0.06f)), c.accent);
        add(Circle(f.P(0.33f, 0.62f), f.L(0.08f)), Lighter(c.fill, 0.35f));
    } else if (s == "ball_beachball") {
        Sdf ball = Circle(f.P(0.5f, 0.5f), f.L(0.48f));
        add(ball, Color(1, 1, 1, 1));
        Vector2 ctr = f.P(0.5f, 0.5f);
        for (int i = 0; i < 3; ++i) {
            // Three wedges of 60 degrees, 120 degrees apart, leave three white gaps of the same
            // size, so the ball shows six panels.
            float a0 = (-90.0f + 120.0f * i) * engine::kDeg2Rad, a1 = a0 + 60.0f * engine::kDeg2Rad;
            // Longer than the ball's radius of 0.48, so the straight outer edges of the wedge fall
            // outside the ball and the intersection leaves a round rim.
            float R = f.L(1.0f);
            std::vector<Vector2> wedge{ctr, ctr + Vector2(std::cos(a0), std::sin(a0)) * R,
                                       ctr + Vector2(std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)) * R,
                                       ctr + Vector2(std::cos(a1), std::sin(a1)) * R};
            add(Intersect(ball, Polygon(wedge)), i == 0   ? c.fill
                                                 : i == 1 ? c.accent
                                                          : Lighter(c.accent, 0.5f));
        }
        // Painted last to cover the point where the wedge tips meet.
        add(Circle(ctr, f.L(0.07f)), Color(1, 1, 1, 1));
    } else if (s == "ball_kettle") {
        add(Ring(Ellipse(f.P(0.5f, 0.36f), Vector2(f.L(0.22f), f.L(0.2f))), f.L(0.04f)), c.accent);
        // Drawn before the body, which then hides the end where the two join.
        add(Polygon({f.P(0.78f, 0.62f), f.P(0.98f, 0.4f), f.P(1.0f, 0.45f), f.P(0.84f, 0.78f)}), c.fill);
        add(Ellipse(f.P(0.5f, 0.68f), Vector2(f.L(0.36f), f.L(0.28f))), c.fill);
        add(RoundBox(f.P(0.5f, 0.42f), Vector2(f.L(0.1f), f.L(0.05f)), f.L(0.03f)), c.accent);
    } else if (s == "ball_tire") {
        add(Ring(Circle(f.P(0.5f, 0.5f), f.L(0.36f)), f.L(0.13f)), c.fill);
        add(Circle(f.P(0.5f, 0.5f), f.L(0.22f)), c.accent);
        add(Circle(f.P(0.5f, 0.5f), f.L(0.07f)), Darker(c.accent, 0.5f));
    } else if (s == "ball_cushioncube") {
        add(RoundBox(f.P(0.5f, 0.5f), Vector2(f.L(0.44f)), f.L(0.14f)), c.fill);
        add(Ring(RoundBox(f.P(0.5f, 0.5f), Vector2(f.L(0.3f)), f.L(0.08f)), f.L(0.025f)), c.accent);
    } else if (s == "ball_drum") {
        add(RoundBox(f.P(0.5f, 0.55f), Vector2(f.L(0.36f), f.L(0.36f)), f.L(0.04f)), c.fill);
        add(Ellipse(f.P(0.5f, 0.2f), Vector2(f.L(0.36f), f.L(0.1f))), Lighter(c.fill, 0.4f));
        // The bands are 0.01 wider than the body on each side, so no sliver of the body colour
        // shows at their ends.
        for (float y : {0.45f, 0.7f})
            add(RoundBox(f.P(0.5f, y), Vector2(f.L(0.37f), f.L(0.03f)), 0), c.accent);
    } else if (s == "ball_can") {
        add(RoundBox(f.P(0.5f, 0.55f), Vector2(f.L(0.24f), f.L(0.38f)), f.L(0.05f)), c.fill);
        add(Ellipse(f.P(0.5f, 0.18f), Vector2(f.L(0.24f), f.L(0.07f))), Lighter(c.fill, 0.5f));
        add(RoundBox(f.P(0.5f, 0.58f), Vector2(f.L(0.245f), f.L(0.14f)), 0), c.accent);
    }
    return out;
}

}  // namespace

const std::vector<std::string>& IconShapes() {
    // Built on the first call and shared by later ones, so the returned reference stays valid. A
    // name listed here without a branch in Build passes IsIconShape but draws nothing; a branch
    // without a name here is refused by callers that check first.
    static const std::vector<std::string> kShapes{"star",
                                                  "lock",
                                                  "coin",
                                                  "pin",
                                                  "arrow",
                                                  "infinity",
                                                  "hand",
                                                  "check",
                                                  "cross",
                                                  "ball_soccer",
                                                  "ball_americanfootball",
                                                  "ball_superball",
                                                  "ball_bowling",
                                                  "ball_beachball",
                                                  "ball_kettle",
                                                  "ball_tire",
                                                  "ball_cushioncube",
                                                  "ball_drum",
                                                  "ball_can"};
    return kShapes;
}

// Exact, case-sensitive match by linear search.
bool IsIconShape(const std::string& shape) {
    const auto& s = IconShapes();
    return std::find(s.begin(), s.end(), shape) != s.end();
}

engine::RgbaImage DrawIcon(const std::string& shape, int width, int height, const IconColors& colors,
                           float angle) {
    engine::RgbaImage img(width, height);
    // Room for the outline plus one more pixel on each side. A 64 x 48 bitmap with an outline of 2
    // has margin 3 and side 42. The lower limit of 1 keeps the scale positive in tiny bitmaps,
    // which matters because the stretch below divides by side.
    float margin = colors.outlineWidth + 1.0f;
    float side = std::max(1.0f, std::min(width, height) - 2 * margin);
    // The pin is a tall shape (0.4 of its box wide): a tall box lets it take the whole height.
    if (shape == "pin") side = std::max(1.0f, std::min(height - 2 * margin, (width - 2 * margin) / 0.42f));
    Frame f{Vector2((width - side) / 2, (height - side) / 2), side};
    // Wide icons (the infinity sign) stretch to the box so a digit cell is filled sideways too.
    if (shape == "infinity" && width > height) f = Frame{Vector2(margin, (height - side) / 2), side};
    std::vector<Layer> layers = Build(shape, f, colors);
    if (shape == "infinity" && width > height) {
        float sx = (width - 2 * margin) / side;
        for (Layer& l : layers) {
            Sdf inner = l.shape;
            Vector2 o(margin, 0);
            // Stretching a shape by sx means squeezing the sample point by sx: at 200 x 50 without
            // outline, sx is 198 / 48 = 4.125. Capture is by value because the function outlives
            // this loop pass. Scaling by min(1, sx) keeps distances from being overstated if sx
            // drops below 1.
            l.shape = [=](Vector2 p) {
                return inner(o + Vector2((p.x - o.x) / sx, p.y)) * std::min(1.0f, sx);
            };
        }
    }
    Vector2 centre(width / 2.0f, height / 2.0f);
    // Rotation comes after the stretch, so a stretched sign turns as a whole about the bitmap's
    // centre.
    if (angle != 0)
        for (Layer& l : layers) l.shape = Rotate(l.shape, centre, angle);
    if (colors.outlineWidth > 0 && !layers.empty()) {
        // The outline grows from the union, so it follows the outer silhouette and draws no lines
        // between layers. It must be filled before them, since they cover its inner part.
        Sdf all = layers[0].shape;
        for (size_t i = 1; i < layers.size(); ++i) all = Union(all, layers[i].shape);
        Fill(img, Grow(all, colors.outlineWidth), colors.outline);
    }
    for (const Layer& l : layers) Fill(img, l.shape, l.color);
    return img;
}

}  // namespace atlasgen
