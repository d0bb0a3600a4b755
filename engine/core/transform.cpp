/*
 * Keeps an object's place in the hierarchy as a position, rotation and scale relative to its
 * parent, and derives world values from them on demand. A change of these values or of the parent
 * takes a fresh stamp through Touch, and Version gives the newest stamp from the object up to its
 * root. The cached world matrix and rotation are rebuilt when that stamp differs from the one they
 * were built with, so a moved parent need not visit its children. World setters convert into the
 * parent's space and store local values.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// These names stand for the values relative to the parent, unlike the position() and rotation()
// accessors, which give world values.
void Transform::Reflect(engine::TypeInfo<Transform>& t) {
    t.Field("position", &Transform::mLocalPosition);
    t.Field("rotation", &Transform::mLocalRotation);
    t.Field("scale", &Transform::mLocalScale);
}
ENGINE_REGISTER_COMPONENT(Transform);

void Transform::SetLocalPosition(const Vector3& p) { mLocalPosition = p; Touch(); }
// Kept at unit length, which the matrix conversion relies on to yield a pure rotation.
void Transform::SetLocalRotation(const Quaternion& q) { mLocalRotation = glm::normalize(q); Touch(); }
void Transform::SetLocalScale(const Vector3& s) { mLocalScale = s; Touch(); }

// One counter serves all transforms, so stamps of different objects can be compared. The first one
// handed out is 1.
uint64_t Transform::NextStamp() {
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::Touch() { mVersion = NextStamp(); }

Matrix4 Transform::LocalToWorld() const {
    const uint64_t stamp = Version();
    if (stamp != mWorldMatrixStamp) {
        // Read right to left: scale, rotate, then translate. With scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
        Matrix4 local = glm::translate(Matrix4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                        glm::scale(Matrix4(1.0f), mLocalScale);
        mWorldMatrix = mParent ? mParent->LocalToWorld() * local : local;
        mWorldMatrixStamp = stamp;
    }
    return mWorldMatrix;
}

// The inverse exists only while no scale up the chain is zero.
Matrix4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vector3 Transform::position() const {
    // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
    return mParent ? Vector3(mParent->LocalToWorld() * Vector4(mLocalPosition, 1.0f)) : mLocalPosition;
}

Quaternion Transform::rotation() const {
    if (!mParent) return mLocalRotation;
    const uint64_t stamp = Version();
    if (stamp != mWorldRotationStamp) {
        // Built from quaternions instead of being taken out of the matrix, so scale cannot distort
        // it.
        mWorldRotation = glm::normalize(mParent->rotation() * mLocalRotation);
        mWorldRotationStamp = stamp;
    }
    return mWorldRotation;
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits under a parent scaled unevenly.
Vector3 Transform::lossyScale() const {
    Vector3 s = mLocalScale;
    for (Transform* p = mParent; p; p = p->mParent) s *= p->mLocalScale;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    mLocalPosition = mParent ? Vector3(mParent->WorldToLocal() * Vector4(p, 1.0f)) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for local.
    mLocalRotation = mParent ? glm::normalize(glm::inverse(mParent->rotation()) * q) : glm::normalize(q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return quat::ToEuler(rotation()); }
Vector3 Transform::localEulerAngles() const { return quat::ToEuler(mLocalRotation); }
void Transform::SetEulerAngles(const Vector3& e) { SetRotation(quat::Euler(e)); }
void Transform::SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(quat::Euler(e)); }

Vector3 Transform::forward() const { return rotation() * vec::forward; }
Vector3 Transform::right() const { return rotation() * vec::right; }
Vector3 Transform::up() const { return rotation() * vec::up; }
void Transform::SetForward(const Vector3& f) { SetRotation(quat::LookRotation(f)); }

void Transform::Translate(const Vector3& d, Space space) {
    // The direction is rotated but not scaled, so a move of 2 covers 2 world units whatever the
    // object's scale.
    if (space == Space::Self) SetPosition(position() + TransformDirection(d));
    else SetPosition(position() + d);
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion r = quat::Euler(euler);
    // A turn multiplied on the right acts about the object's own axes, one on the left about the
    // world's.
    if (space == Space::Self) SetLocalRotation(mLocalRotation * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) SetLocalRotation(mLocalRotation * quat::AngleAxis(degrees, axis));
    else SetRotation(quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = quat::AngleAxis(degrees, axis);
    // Turns the offset from the point: an object at (1,0,0) turned 180 degrees about y around the
    // origin ends at (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(quat::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorld() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(WorldToLocal() * Vector4(p, 1.0f)); }
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// The fourth component 0 leaves out translation but keeps rotation and scale.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorld() * Vector4(v, 0.0f)); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == mParent) return;
    // A cycle would make every walk up the parents endless. The walk starts at the new parent
    // itself, so parenting an object to itself is refused too.
    for (Transform* p = parent; p; p = p->mParent)
        if (p == this) {
            world().log().Error("SetParent: '" + gameObject().name + "' cannot become a child of its own descendant");
            return;
        }
    // World values are read before the links change, as afterwards they would be computed through
    // the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (mParent) {
        auto& sib = mParent->mChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    mParent = parent;
    if (parent) parent->mChildren.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; on an axis where the
        // parent's scale is 0 the world value is stored undivided.
        mLocalScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when the local values are kept: a child stamped 9 moved from a parent stamped 4
    // to one stamped 5 would still report 9 and reuse its old matrix.
    Touch();
    world().Reparented(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return *t;
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < int(mChildren.size()) ? mChildren[size_t(i)] : nullptr;
}

// Follows a slash-separated path of names, one level per part. Empty parts are skipped, so "/arm"
// equals "arm" and an empty path gives this transform; ".." above the root gives null. Among
// children of the same name, the first not awaiting destruction wins.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->mParent;
            if (!cur) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        for (auto* c : cur->mChildren)
            if (c->gameObject().name == part && !c->gameObject().IsDestroyPending()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    auto& s = mParent->mChildren;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& s = mParent->mChildren;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: with children A, B, C, moving A to index 5 gives 2, the end of
    // the remaining two, and the order B, C, A.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

// The maximum is enough because a new stamp is larger than those handed out before it, so a change
// anywhere up the chain raises the result.
uint64_t Transform::Version() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->mParent) v = std::max(v, t->mVersion);
    return v;
}

}  // namespace engine
