/*
 * Builds a picture of the course from the live scene. Watch finds the movers once, then keeps
 * their position, smoothed speed and seen extent up to date. Carrier and Predict work from that
 * stored state, so Carrier finds nothing before the first Watch. StandingSets stores nothing and
 * reads the pins afresh on each call.
 */
#include "game/bot/bot_sight.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/actors/move_sphere.h"
#include "game/actors/pin.h"
#include "game/actors/pin_manager.h"
#include "game/actors/pin_point.h"

namespace game {

using engine::Vector3;

namespace {

// The weight of the old speed, so a larger value follows more slowly: from rest, a steady speed of
// 1 is seen as 0.2, 0.36, then 0.488.
constexpr float kSettle = 0.8f;  // how quickly the seen speed follows the motion (per frame weight)

Vector3 SphereCentre(const MoveSphere& s, float& radius) {
    const auto& t = s.transform();
    radius = 0;
    if (auto* c = s.gameObject().GetComponent<engine::SphereCollider>()) {
        const Vector3 scale = t.lossyScale();
        radius = c->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        return t.TransformPoint(c->center);
    }
    return t.position();
}

}  // namespace

void BotSight::Watch(engine::World& world, float dt) {
    if (!mLooked) {
        mLooked = true;
        for (MoveSphere* s : world.FindObjectsOfType<MoveSphere>()) {
            Mover m;
            m.sphere = s;
            m.island = s->parent ? s->parent.get() : s->transform().parent();
            m.pos = SphereCentre(*s, m.radius);
            // Half of the widest solid box on the island itself: size 4 at scale 1.5 gives 3.
            // Without one it stays 0.
            if (m.island)
                for (auto* box : m.island->gameObject().GetComponents<engine::BoxCollider>())
                    if (!box->isTrigger)
                        m.halfWidth = std::max(m.halfWidth, 0.5f * box->size.x * std::abs(m.island->lossyScale().x));
            m.lo = m.hi = m.pos;
            mMovers.push_back(m);
        }
    }
    // The first look above still happens when no time passes; below, dt is a divisor.
    if (dt <= 0) return;
    for (Mover& m : mMovers) {
        if (!m.sphere) continue;
        float radius = 0;
        const Vector3 now = SphereCentre(*m.sphere, radius);
        const Vector3 v = (now - m.pos) / dt;
        // The first sample gives no speed, because the stored position may come from this same
        // call.
        m.vel = m.watched > 0 ? m.vel * kSettle + v * (1.0f - kSettle) : Vector3(0);
        m.pos = now;
        m.radius = radius;
        m.lo = glm::min(m.lo, now);
        m.hi = glm::max(m.hi, now);
        m.watched += dt;
    }
}

std::vector<PinGroup> BotSight::StandingSets(engine::World& world, const Vector3& from, const Vector3& dir) const {
    std::vector<PinGroup> out;
    PinManager* manager = PinManager::Find(world);
    if (!manager) return out;
    for (int i = 0; i < manager->MaxPins(); ++i) {
        engine::GameObject* set = manager->GetPins(i);
        if (!set) continue;
        PinGroup g;
        g.set = &set->transform();
        float nearest = 1e9f;
        for (engine::Transform* child : set->transform().children()) {
            auto* spot = child->gameObject().GetComponent<PinPoint>();
            if (!spot || !spot->PinMain()) continue;
            // Counted before the pin is checked, so a pin that is down still has its spot and
            // Full() turns false.
            ++g.spots;
            auto* pin = spot->PinMain()->GetComponent<Pin>();
            if (!pin || !pin->IsAlive() || !pin->gameObject().activeInHierarchy()) continue;
            const Vector3 p = pin->transform().position();
            ++g.standing;
            g.centre += p;
            const float along = glm::dot(p - from, dir);
            if (along < nearest) nearest = along, g.front = p;
        }
        // Leaves out cleared sets, which also keeps the division below from being by zero.
        if (g.standing == 0) continue;
        g.centre /= float(g.standing);
        out.push_back(g);
    }
    return out;
}

const BotSight::Mover* BotSight::Carrier(const engine::Transform* t) const {
    if (!t) return nullptr;
    for (const Mover& m : mMovers)
        if (m.island && t->IsChildOf(*m.island)) return &m;
    return nullptr;
}

bool BotSight::Predict(const Mover& m, float seconds, Vector3& at) const {
    at = m.pos;
    if (!m.Moving()) return true;
    // A player learns the island's round first; within what it has seen of it, the motion goes on
    // as it is now. Past the end of its round, it turns: wait for a better moment.
    if (m.watched < 1.5f) return false;
    // Written even when the answer is false. With x seen from -2 to 2, now at 1 with speed 1, one
    // second gives 2 and passes; 1.5 seconds gives 2.5, beyond 2.15, and fails.
    at = m.pos + m.vel * seconds;
    const Vector3 slack(0.15f);
    return glm::all(glm::greaterThanEqual(at, m.lo - slack)) && glm::all(glm::lessThanEqual(at, m.hi + slack));
}

}  // namespace game
