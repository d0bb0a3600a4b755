#pragma once
// What contact callbacks and ray casts report. Pointers inside are valid during the callback or
// until the next change of the scene; hold Ref<T> to keep one longer.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // from the other collider towards this one
    float separation = 0;     // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Passed to OnCollisionEnter/Exit of the behaviours on both objects. `collider` and
// `rigidbody` are the other side's. Exit carries no contacts.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity{0, 0, 0};  // the other's velocity minus ours at the first contact, before impact
    std::vector<ContactPoint> contacts;

    int contactCount() const { return int(contacts.size()); }
    ContactPoint GetContact(int i) const { return contacts.at(size_t(i)); }
};

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the collider's
};

}  // namespace engine
