#pragma once
// Transform: position, rotation and scale in a parent's space. Left-handed, y up, z forward;
// Euler angles in degrees applied z, then x, then y, read back in [0, 360).
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;

    const Vector3& localPosition() const { return mLocalPosition; }
    const Quaternion& localRotation() const { return mLocalRotation; }
    const Vector3& localScale() const { return mLocalScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 eulerAngles() const;
    Vector3 localEulerAngles() const;
    void SetEulerAngles(const Vector3& e);
    void SetLocalEulerAngles(const Vector3& e);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = vec::up);

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;      // rotation and scale
    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;

    // Hierarchy. worldPositionStays keeps the world pose (default), otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* parent() const { return mParent; }
    Transform& root();
    int childCount() const { return int(mChildren.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    // "a/b/c" below this transform, active or not; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Changes on every change of this transform or of one of its ancestors (and on reparenting);
    // lets subsystems see cheaply whether a pose moved since they last looked. Only equality means
    // anything: it is a stamp, not a count.
    uint64_t Version() const;

    static void Reflect(engine::TypeInfo<Transform>& t);

private:
    friend class World;
    friend class GameObject;
    friend void SceneLoaderAttach(GameObject&, Transform*);
    // Stamps come from one counter shared by every transform, so the newest stamp on the chain to
    // the root changes whenever anything on that chain changes, even when the chain itself does.
    void Touch();
    Vector3 mLocalPosition{0, 0, 0};
    Quaternion mLocalRotation{1, 0, 0, 0};
    Vector3 mLocalScale{1, 1, 1};
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    uint64_t mVersion = NextStamp();
    static uint64_t NextStamp();

    // World pose, remembered for the Version() it was made at: most transforms are read far more
    // often than they move.
    mutable Matrix4 mWorldMatrix{1.0f};
    mutable Quaternion mWorldRotation{1, 0, 0, 0};
    mutable uint64_t mWorldMatrixStamp = 0;
    mutable uint64_t mWorldRotationStamp = 0;
};

}  // namespace engine
