/*
 * Turns a mesh collider's settings into a shape description. Geometry handed over from code wins
 * over the designer lists; otherwise the lists are converted once and cached, with copies of them
 * kept to detect edits.
 */
#include "engine/physics/mesh_collider.h"

#include <fmt/format.h>

namespace engine {

// Passing null makes Describe fall back to the designer lists.
void MeshCollider::SetMesh(std::shared_ptr<const physics::MeshData> mesh) {
    mShared = std::move(mesh);
}

bool MeshCollider::Describe(physics::ShapeDesc& out, std::string& why) const {
    out.type = convex ? physics::ShapeType::ConvexMesh : physics::ShapeType::TriangleMesh;
    if (mShared) {
        out.mesh = mShared;
        return true;
    }
    // Rebuild the shared copy only when the designer lists change.
    if (!mFromFields || mFieldVertices != vertices || mFieldTriangles != triangles) {
        // A new object is built instead of editing the cached one, because earlier descriptions
        // may still share that.
        auto m = std::make_shared<physics::MeshData>();
        m->vertices = vertices;
        for (int i : triangles) {
            if (i < 0) {
                why = fmt::format("field 'triangles': index {} is negative", i);
                return false;
            }
            m->indices.push_back(uint32_t(i));
        }
        // Reached only when every index was accepted, so a failed conversion is tried again on the
        // next call.
        mFromFields = m;
        mFieldVertices = vertices;
        mFieldTriangles = triangles;
    }
    out.mesh = mFromFields;
    return true;
}

void MeshCollider::Reflect(TypeInfo<MeshCollider>& t) {
    t.Inherit<Collider>();
    t.Field("convex", &MeshCollider::convex);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
}

}  // namespace engine

using engine::MeshCollider;
ENGINE_REGISTER_COMPONENT(MeshCollider);
