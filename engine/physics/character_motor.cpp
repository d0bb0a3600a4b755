#include "engine/physics/character_motor.h"

#include "engine/physics/bullet_math.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

constexpr float kSkin = 0.01f;  // gap kept to what the capsule touches, so the next sweep starts free
constexpr int kIterations = 4;

struct Mover {
    PhysicsWorld& world;
    const CapsuleParams& params;
    float walkable;  // cosine of the slope limit
    CapsuleMoveResult& out;

    PhysicsWorld::SweepHit Sweep(const Vector3& from, const Vector3& to) {
        return world.SweepCapsule(params.radius, params.height, from, to, Quaternion(1, 0, 0, 0),
                                  params.layer, params.self);
    }

    void Classify(const Vector3& n) {
        if (n.y >= walkable)
            out.below = true;
        else if (n.y < -0.5f)
            out.above = true;
        else
            out.sides = true;
    }

    Vector3 Depenetrate(Vector3 p) {
        for (int i = 0; i < kIterations; ++i) {
            Vector3 push = world.CapsulePenetration(params.self, params.radius, params.height, p,
                                                    Quaternion(1, 0, 0, 0), params.layer);
            if (glm::dot(push, push) < 1e-10f) break;
            p += push + SafeNormalize(push) * 0.001f;
        }
        return p;
    }

    // Straight move that stops at the first hit; returns the end and the hit normal.
    Vector3 Straight(const Vector3& p, const Vector3& move, Vector3* normal, bool* hitOut,
                     Vector3* point = nullptr) {
        float len = glm::length(move);
        if (len < 1e-7f) return p;
        PhysicsWorld::SweepHit h = Sweep(p, p + move);
        if (!h.hit) return p + move;
        if (normal) *normal = h.normal;
        if (point) *point = h.point;
        if (hitOut) *hitOut = true;
        return p + move / len * std::max(0.0f, h.fraction * len - kSkin);
    }

    // Landing on the edge of a step gives a slanted normal; the face just past the edge tells
    // whether it is a step (walkable) or a real slope.
    Vector3 SurfaceBelow(const Vector3& at, const Vector3& horiz, const Vector3& fallback) {
        Vector3 in = SafeNormalize(horiz) * 0.02f;
        uint32_t mask = world.settings().collide[size_t(std::clamp(params.layer, 0, 31))];
        for (auto& h : world.RaycastAll(at + in + Vector3(0, 0.05f, 0), Vector3(0, -1, 0), 0.1f, mask,
                                        QueryTriggerInteraction::Ignore))
            if (h.body != params.self) return h.normal;
        return fallback;
    }

    Vector3 Slide(Vector3 p, Vector3 move) {
        for (int it = 0; it < kIterations && glm::dot(move, move) > 1e-12f; ++it) {
            float len = glm::length(move);
            PhysicsWorld::SweepHit h = Sweep(p, p + move);
            if (!h.hit) return p + move;
            Vector3 dir = move / len;
            float travel = std::max(0.0f, h.fraction * len - kSkin);
            p += dir * travel;
            Classify(h.normal);
            Vector3 n = h.normal;
            if (n.y < walkable) {
                // Too steep to walk: a wall, slide along it without climbing.
                n.y = 0;
                if (glm::dot(n, n) < 1e-8f) break;
                n = glm::normalize(n);
            }
            Vector3 rest = move - dir * travel;
            move = rest - n * glm::dot(rest, n);
            move.y = std::min(move.y, std::max(0.0f, rest.y));  // sliding never lifts the capsule
        }
        return p;
    }
};

CapsuleMoveResult Attempt(PhysicsWorld& world, const CapsuleParams& params, const Vector3& start,
                          const Vector3& delta, float step, bool* steepLanding) {
    CapsuleMoveResult out;
    Mover m{world, params, std::cos(glm::radians(std::clamp(params.slopeLimit, 0.0f, 90.0f))), out};
    Vector3 p = m.Depenetrate(start);
    const Vector3 horiz(delta.x, 0, delta.z);
    const float up = std::max(delta.y, 0.0f);
    const float downWanted = std::max(-delta.y, 0.0f);

    // Up: the step offset plus any upward part of the move.
    Vector3 ceiling(0, -1, 0);
    bool hitUp = false;
    Vector3 pUp = m.Straight(p, Vector3(0, step + up, 0), &ceiling, &hitUp);
    if (hitUp && up > 0) out.above = true;
    float climbed = pUp.y - p.y;
    float stepUsed = std::max(0.0f, climbed - up);

    // Side, then down by the step we took plus any downward part of the move.
    Vector3 pSide = m.Slide(pUp, horiz);
    float down = stepUsed + downWanted;
    // Probe a little further than we go, so standing on the ground counts as touching it.
    Vector3 ground(0, 1, 0), at(0);
    bool hitDown = false;
    Vector3 pDown = m.Straight(pSide, Vector3(0, -(down + 2 * kSkin), 0), &ground, &hitDown, &at);
    if (!hitDown) pDown = pSide - Vector3(0, down, 0);
    if (hitDown) {
        if (ground.y < m.walkable) ground = m.SurfaceBelow(at, horiz, ground);
        m.Classify(ground);
        // Landed too high (a ledge taller than the step) or on a slope we may not stand on.
        const float bottom = p.y - 0.5f * params.height;
        if (step > 0 && (ground.y < m.walkable || at.y - bottom > step + kSkin)) *steepLanding = true;
    }
    out.position = pDown;
    return out;
}

}  // namespace

CapsuleMoveResult MoveCapsule(PhysicsWorld& world, const CapsuleParams& params, const Vector3& start,
                              const Vector3& delta) {
    if (!Finite(start) || !Finite(delta)) return CapsuleMoveResult{start};
    const bool horizontal = delta.x * delta.x + delta.z * delta.z > 1e-12f;
    float step = horizontal ? std::clamp(params.stepOffset, 0.0f, params.height) : 0.0f;
    bool steep = false;
    CapsuleMoveResult r = Attempt(world, params, start, delta, step, &steep);
    // The step lifted us onto a slope we may not stand on: do the move again without it.
    if (steep) r = Attempt(world, params, start, delta, 0, &steep);
    return r;
}

}  // namespace engine::physics
