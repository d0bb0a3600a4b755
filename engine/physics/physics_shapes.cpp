// Bullet shapes from collider descriptions, and their checks.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <fmt/format.h>
#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine::physics {

namespace {

// Contacts within about 35 degrees of a triangle's face normal are seams, not edges.
constexpr float kSmoothSeamCos = 0.82f;

// Rejects NaN and infinity as well as zero and negative values.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

// The triangle mesh keeps pointers into these arrays for its whole life.
struct TriangleStorage {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    // Declared last so that it is destroyed first, before the vectors it points into.
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

// The height includes both round caps, while Bullet wants only the straight part. Height 2 with
// radius 0.5 leaves 1; height 0.8 with radius 0.5 is clamped to 0, which makes a sphere.
float CapsuleCylinderPart(const ShapeDesc& s) {
    return std::max(0.0f, s.height - 2 * s.radius);
}

}  // namespace

// Returns false with the reason in why at the first problem found. BuildShape relies on these
// checks and doesn't repeat them.
bool PhysicsWorld::ValidateShape(const ShapeDesc& s, std::string& why) {
    if (!Finite(s.center) || !Finite(s.rotation)) {
        why = "center or rotation is not finite";
        return false;
    }
    switch (s.type) {
        case ShapeType::Box:
            if (!Positive(s.size.x) || !Positive(s.size.y) || !Positive(s.size.z)) {
                why = fmt::format("size ({}, {}, {}) must be positive", s.size.x, s.size.y, s.size.z);
                return false;
            }
            return true;
        case ShapeType::Sphere:
            if (!Positive(s.radius)) {
                why = fmt::format("radius {} must be positive", s.radius);
                return false;
            }
            return true;
        case ShapeType::Capsule:
        case ShapeType::Cylinder:
            if (!Positive(s.radius)) {
                why = fmt::format("radius {} must be positive", s.radius);
                return false;
            }
            if (!Positive(s.height)) {
                why = fmt::format("height {} must be positive", s.height);
                return false;
            }
            if (s.direction < 0 || s.direction > 2) {
                why = fmt::format("direction {} must be 0 (x), 1 (y) or 2 (z)", s.direction);
                return false;
            }
            return true;
        case ShapeType::ConvexMesh:
        case ShapeType::TriangleMesh: {
            if (!s.mesh || s.mesh->vertices.empty()) {
                why = "mesh has no vertices";
                return false;
            }
            // Negative scales pass, since they only mirror the mesh; a zero would flatten it.
            if (!Finite(s.meshScale) || s.meshScale.x == 0 || s.meshScale.y == 0 || s.meshScale.z == 0) {
                why = "mesh scale must be finite and non-zero";
                return false;
            }
            for (auto& v : s.mesh->vertices)
                if (!Finite(v)) {
                    why = "mesh has a vertex that is not finite";
                    return false;
                }
            // A convex mesh needs only its points, so its indices are not checked.
            if (s.type == ShapeType::TriangleMesh) {
                if (s.mesh->indices.size() < 3 || s.mesh->indices.size() % 3 != 0) {
                    why = fmt::format("mesh has {} indices; need three per triangle", s.mesh->indices.size());
                    return false;
                }
                for (auto i : s.mesh->indices)
                    if (i >= s.mesh->vertices.size()) {
                        why =
                            fmt::format("mesh index {} is past its {} vertices", i, s.mesh->vertices.size());
                        return false;
                    }
            }
            return true;
        }
    }
    why = "unknown shape type";
    return false;
}

// A box of 1 by 2 by 3 gives 0.5. For meshes this is half the shortest side of the scaled bounding
// box, so a flat mesh gives 0, which turns the sweep off in ApplyCcd.
float InnerRadius(const ShapeDesc& s) {
    switch (s.type) {
        case ShapeType::Box:
            return 0.5f * std::min({s.size.x, s.size.y, s.size.z});
        case ShapeType::Sphere:
        case ShapeType::Capsule:
            return s.radius;
        case ShapeType::Cylinder:
            return std::min(s.radius, 0.5f * s.height);
        default: {
            if (!s.mesh || s.mesh->vertices.empty()) return 0;
            Vector3 lo = s.mesh->vertices[0] * s.meshScale, hi = lo;
            for (auto& v : s.mesh->vertices) {
                // Scaling comes before the comparison because a negative scale swaps the lowest
                // and highest points.
                lo = glm::min(lo, v * s.meshScale);
                hi = glm::max(hi, v * s.meshScale);
            }
            Vector3 e = hi - lo;
            return 0.5f * std::min({e.x, e.y, e.z});
        }
    }
}

bool BuildShape(ColliderRec& rec, std::string& why) {
    const ShapeDesc& s = rec.desc;
    // Nothing in rec has been touched yet, so a rejected description leaves the previous shape as
    // it was.
    if (!PhysicsWorld::ValidateShape(s, why)) return false;
    rec.parts.clear();
    rec.meshStorage.reset();
    const float kPi3 = kPi;
    switch (s.type) {
        case ShapeType::Box: {
            // Bullet takes half sizes. A cube of side 0.1 has halves of 0.05, so its margin
            // becomes 0.2 * 0.05 = 0.01 and not 0.04.
            btVector3 half = ToBt(s.size * 0.5f);
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside a box: keep it small for small boxes.
            box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
            rec.shape = std::move(box);
            rec.volume = s.size.x * s.size.y * s.size.z;
            break;
        }
        case ShapeType::Sphere:
            rec.shape = std::make_unique<btSphereShape>(s.radius);
            rec.volume = 4.0f / 3.0f * kPi3 * s.radius * s.radius * s.radius;
            break;
        case ShapeType::Capsule: {
            float cyl = CapsuleCylinderPart(s);
            if (s.direction == 0)
                rec.shape = std::make_unique<btCapsuleShapeX>(s.radius, cyl);
            else if (s.direction == 2)
                rec.shape = std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
            else
                rec.shape = std::make_unique<btCapsuleShape>(s.radius, cyl);
            // The straight part plus the two caps, which together make one full sphere.
            rec.volume =
                kPi3 * s.radius * s.radius * cyl + 4.0f / 3.0f * kPi3 * s.radius * s.radius * s.radius;
            break;
        }
        case ShapeType::Cylinder: {
            // The half height goes into the component of the chosen axis, and the radius into the
            // other two.
            float h = 0.5f * s.height, r = s.radius;
            std::unique_ptr<btCylinderShape> c;
            if (s.direction == 0)
                c = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
            else if (s.direction == 2)
                c = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
            else
                c = std::make_unique<btCylinderShape>(btVector3(r, h, r));
            // A radius of 0.1 with a larger half height gives a margin of 0.02; from 0.2 upwards
            // the 0.04 limit applies.
            c->setMargin(std::min(0.04f, 0.2f * std::min(r, h)));
            rec.shape = std::move(c);
            rec.volume = kPi3 * r * r * s.height;
            break;
        }
        case ShapeType::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, which would otherwise run for every point;
            // recalcLocalAabb then does it once.
            for (auto& v : s.mesh->vertices) hull->addPoint(ToBt(v * s.meshScale), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            // A hull's margin lies outside it; a thin one keeps resting heights true.
            hull->setMargin(0.004f);
            btVector3 lo, hi;
            hull->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = hi - lo;
            // The volume only has to be roughly right, as Rebuild uses it to share mass between
            // solids. Bounds of 2 by 1 by 1 give 1.2.
            rec.volume = 0.6f * e.x() * e.y() * e.z();  // a hull fills about this much of its box
            rec.shape = std::move(hull);
            break;
        }
        case ShapeType::TriangleMesh: {
            auto st = std::make_shared<TriangleStorage>();
            st->vertices.reserve(s.mesh->vertices.size());
            // The scale is baked into the copied vertices, so a different scale needs a new build.
            for (auto& v : s.mesh->vertices) st->vertices.push_back(ToBt(v * s.meshScale));
            st->indices.assign(s.mesh->indices.begin(), s.mesh->indices.end());
            // A mirroring scale flips the winding; keep front faces in front.
            if (s.meshScale.x * s.meshScale.y * s.meshScale.z < 0)
                for (size_t i = 0; i + 2 < st->indices.size(); i += 3)
                    std::swap(st->indices[i + 1], st->indices[i + 2]);
            // Bullet keeps these raw pointers, so the vectors must not grow or move their data
            // from here on. vertices[0] exists because ValidateShape rejects a mesh without
            // vertices.
            st->array = std::make_unique<btTriangleIndexVertexArray>(
                int(st->indices.size() / 3), st->indices.data(), int(3 * sizeof(int)),
                int(st->vertices.size()), st->vertices[0].m_floats, int(sizeof(btVector3)));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(st->array.get(), true);
            rec.shape = std::move(mesh);
            // The shape does not own its arrays, so the record has to hold them for as long as the
            // shape is in use.
            rec.meshStorage = st;
            // A triangle mesh is treated as a surface, so it takes no share of the mass beside
            // solids that have volume.
            rec.volume = 0;
            break;
        }
    }
    return true;
}

bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                  const btCollisionObjectWrapper* w1, int /*part1*/, int index1) {
    // Bullet puts the mesh second in convex-mesh pairs. A body crossing the seam between two
    // triangles meets the edge of the next one with a slanted normal and hops; a contact close
    // to the face normal takes the face normal (the mesh is taken as smooth there).
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        auto* tri = static_cast<const btTriangleShape*>(w1->getCollisionShape());
        btVector3 n =
            (tri->m_vertices1[1] - tri->m_vertices1[0]).cross(tri->m_vertices1[2] - tri->m_vertices1[0]);
        // A triangle with almost no area has no usable normal, so its contact is left as Bullet
        // made it.
        if (n.length2() > 1e-20f) {
            n = w1->getWorldTransform().getBasis() * n.normalized();
            float d = n.dot(cp.m_normalWorldOnB);
            // The contact normal points from the mesh towards the other body; flipping n to agree
            // lets contacts on either side of the triangle be handled alike.
            if (d < 0) {
                n = -n;
                d = -d;
            }
            // With d = 0.9, about 26 degrees off, the normal is replaced; with 0.7, about 45
            // degrees, it stays as a real edge. Above 0.99999 it already matches the face.
            if (d > kSmoothSeamCos && d < 0.99999f && w0->getCollisionShape()->isConvex()) {
                // The face contact: the deepest point of the body along the face normal, and its
                // distance to the triangle's plane.
                auto* convex = static_cast<const btConvexShape*>(w0->getCollisionShape());
                const btTransform& ta = w0->getWorldTransform();
                // Bullet expects the search direction in the shape's own axes, so -n is turned by
                // the transposed rotation, and the point found is brought back to world space.
                btVector3 pa = ta * convex->localGetSupportingVertex(ta.getBasis().transpose() * -n);
                btVector3 v0 = w1->getWorldTransform() * tri->m_vertices1[0];
                // Measured along n from the triangle's plane, so it is negative when the body has
                // sunk in.
                float dist = (pa - v0).dot(n);
                cp.m_normalWorldOnB = n;
                cp.m_positionWorldOnA = pa;
                cp.m_positionWorldOnB = pa - n * dist;
                cp.m_distance1 = dist;
                cp.m_localPointA = ta.invXform(pa);
                cp.m_localPointB = w1->getWorldTransform().invXform(cp.m_positionWorldOnB);
            }
        }
    }

    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    const MaterialValues* m0 = MaterialAt(o0, index0);
    const MaterialValues* m1 = MaterialAt(o1, index1);
    // If either side has no material, the contact keeps the friction and bounce that Bullet had
    // already combined.
    if (!m0 || !m1) return true;
    cp.m_combinedFriction = CombineFriction(*m0, *m1);
    cp.m_combinedRestitution = CombineBounce(*m0, *m1);
    cp.m_combinedRollingFriction = CombineRollingFriction(*m0, *m1);
    cp.m_combinedSpinningFriction = 0;
    return true;
}

}  // namespace engine::physics
