#pragma once
// SeaShore: on the sea, measures how far each point of the water is from the nearest shore and
// gives that to the sea's water material, which draws the shallow shelf and the foam from it.
// The shore is every solid collider on the "Ground" layer (islands, lanes, rocks; not balls or
// pins): its distance from the water's surface is baked into a small picture over the islands'
// area when the course starts, and again when an island has moved. Nothing reads a depth
// buffer, so it draws the same on every GL. Headless runs, which draw nothing, bake nothing.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Texture;
}

namespace game {

namespace shore {

// A solid's shape in world space, enough to measure a distance to it.
struct Shape {
    enum class Kind { Box, Sphere, Segment } kind = Kind::Box;
    engine::Vector3 centre{0, 0, 0};
    engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    engine::Vector3 half{0.5f, 0.5f, 0.5f};                       // box: half extents
    engine::Vector3 tip{0, 0, 0};                                  // segment: centre ± tip
    float radius = 0;                                              // sphere, segment
    bool operator==(const Shape&) const = default;
    // Half the shape's extent along x and z, for the area it can reach.
    engine::Vector2 HalfSpanXZ() const;
};

// Metres from `p` to the solid (0 inside it).
float Distance(const Shape& s, const engine::Vector3& p);

// Distances from the plane y = `height` over [min, min + size] in x and z, `columns` × `rows`
// texels, each sqrt(the nearest shape's distance / `range`) as 0..255, as the water program
// reads it (rows bottom-up: the first is at min z).
std::vector<uint8_t> Bake(const std::vector<Shape>& shapes, float height, engine::Vector2 min,
                          engine::Vector2 size, int columns, int rows, float range);

}  // namespace shore

class SeaShore final : public engine::Behaviour {
  public:
    float range = 4;              // metres the picture measures out from the shore
    float texelsPerMetre = 6;     // at most 512 texels a side
    float checkInterval = 0.25f;  // game seconds between looks for moved islands

    static void Reflect(engine::TypeInfo<SeaShore>& t);
    void Start() override;
    void LateUpdate() override;

    // Finds the shore now and bakes it when it changed (the frame does it when something draws).
    void Refresh();
    const std::vector<shore::Shape>& Shapes() const { return mShapes; }
    const std::shared_ptr<engine::Texture>& Mask() const { return mMask; }
    // Metres to the shore at (x, z) as baked: `range` beyond it or with no picture.
    float BakedDistance(float x, float z) const;

  private:
    std::vector<shore::Shape> FindShapes() const;
    bool Draws() const;

    std::vector<shore::Shape> mShapes;
    std::shared_ptr<engine::Texture> mMask;
    engine::Vector2 mMin{0, 0}, mSize{0, 0};
    bool mBaked = false;
    double mNextCheck = 0;
};

}  // namespace game
