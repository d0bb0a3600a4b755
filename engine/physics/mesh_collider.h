#pragma once
// A mesh: convex (any body; Bullet builds the hull of the points) or a triangle mesh (static and
// kinematic objects only: a dynamic body gets the mesh's hull instead, with an error line).
// Geometry comes from the data (`vertices`, `triangles`: three indices per triangle, clockwise
// seen from the front) or from code through SetMesh (for example a generated render mesh).
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    bool convex = false;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    // Shares the geometry; replaces `vertices` and `triangles` as the source.
    void SetMesh(std::shared_ptr<const physics::MeshData> mesh);

    bool Describe(physics::ShapeDesc& out, std::string& why) const override;
    static void Reflect(TypeInfo<MeshCollider>& t);

  private:
    std::shared_ptr<const physics::MeshData> mShared;
    mutable std::shared_ptr<const physics::MeshData> mFromFields;
    mutable std::vector<Vector3> mFieldVertices;
    mutable std::vector<int> mFieldTriangles;
};

}  // namespace engine
