#pragma once
// PhysicsWorld: our Bullet world with classic game-engine semantics, knowing nothing of objects.
//
// - One Step(dt) is exactly one Bullet step (no substeps); our frame owns the clock.
// - Velocities are integrated by us before Bullet's solver, in the classic order: gravity and
//   forces, then drag as v *= max(0, 1 - drag*dt), then the angular speed limit. Bullet's own
//   damping and gyroscopic term are off.
// - Every object is in one of 32 layers; two layers meet only when the collision matrix allows.
//   Static colliders never pair with static ones; kinematic ones pair with static ones only
//   through a trigger.
// - Touching pairs are diffed after each step into trigger and contact events keyed by collider
//   ids (ordered, so runs are repeatable); removing a collider emits its exits at once.
// - Same calls in the same order give bit-identical results; a fresh world is needed to replay.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_types.h"

class btRigidBody;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDiscreteDynamicsWorld;
class btDynamicsWorld;
class btVector3;

namespace engine {
class Log;
}

namespace engine::physics {

class PhysicsWorld;
struct ColliderRec;

// A body: the poses and dynamics of a set of colliders that move together. Static bodies never
// move by themselves; kinematic ones follow SetPose; dynamic ones are simulated.
class Body {
  public:
    BodyId id() const { return mId; }
    BodyKind kind() const { return mKind; }
    int layer() const { return mLayer; }

    // Pose of the body's own frame (the object's transform), not of its centre of mass.
    Vector3 position() const;
    Quaternion rotation() const;

    // ---- dynamics (dynamic bodies; stored and kept for kinematic ones) ----
    float mass() const { return mMass; }
    float drag = 0.0f;          // 1/s, classic linear drag
    float angularDrag = 0.05f;  // 1/s
    bool useGravity = true;
    float maxAngularVelocity = 7.0f;                       // rad/s, enforced every step before the solver
    void SetMass(float kg);                                // > 0, else ignored (the caller reports the error)
    void SetSleepThresholds(float linear, float angular);  // m/s and rad/s
    float sleepLinear() const { return mSleepLinear; }
    float sleepAngular() const { return mSleepAngular; }
    void SetCollisionDetection(CollisionDetectionMode mode);
    CollisionDetectionMode collisionDetection() const { return mCcdMode; }

    Vector3 velocity() const;
    Vector3 angularVelocity() const;
    void SetVelocity(const Vector3& v);  // wakes the body
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& f, ForceMode mode);
    void AddTorque(const Vector3& t, ForceMode mode);
    void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode);

    // Diagonal inertia in the principal frame (kg m^2). Set: kept until ResetInertiaTensor.
    Vector3 inertiaTensor() const;
    void SetInertiaTensor(const Vector3& diag);
    void ResetInertiaTensor();
    // Centre of mass in the body's frame. Automatic (from the colliders' volumes) until set.
    Vector3 centerOfMass() const { return mComLocal.origin; }
    Vector3 worldCenterOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const;  // kinematic bodies always are; static ones never

    // The solid collider behind a contact or ray hit on the Bullet body (compound child index).
    ColliderRec* SolidAt(int childIndex) const;

  private:
    friend class PhysicsWorld;
    friend struct WorldCallbacks;
    struct Frame {
        Vector3 origin{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };
    void Rebuild();
    void UpdateMassProps();
    void AddToWorld();
    void RemoveFromWorld();
    void ApplyCcd();
    void PlaceTriggers();
    void Activate();
    Frame RigidFrame() const;  // pose of the Bullet rigid body (centre of mass frame)

    PhysicsWorld* mWorld = nullptr;
    BodyId mId = 0;
    BodyKind mKind = BodyKind::Static;
    int mLayer = 0;
    Frame mPose;
    Frame mComLocal;                       // centre-of-mass frame in the body's frame
    std::vector<ColliderRec*> mColliders;  // creation order
    std::unique_ptr<btRigidBody> mRigid;   // null while the body has no solid collider
    std::unique_ptr<btCompoundShape> mCompound;
    std::unique_ptr<btCollisionShape> mEmptyShape;  // a body without solid colliders
    std::vector<ColliderRec*> mChildren;            // compound child index (or the one solid) -> collider
    bool mInWorld = false;
    bool mDirty = true;

    Vector3 mCompoundInertiaPerKg{1, 1, 1};
    float mMass = 1.0f;
    bool mInertiaSet = false;
    Vector3 mInertiaOverride{1, 1, 1};
    bool mComSet = false;
    float mSleepLinear = 0.1f;
    float mSleepAngular = 0.1f;
    CollisionDetectionMode mCcdMode = CollisionDetectionMode::Discrete;

    // Accumulated until the next step: forces in newtons, accelerations in m/s^2.
    Vector3 mForce{0, 0, 0}, mAccel{0, 0, 0}, mTorque{0, 0, 0}, mAngAccel{0, 0, 0};
    // Velocities after our update, before the solver (relative velocity of new contacts).
    Vector3 mPreSolveVel{0, 0, 0}, mPreSolveAngVel{0, 0, 0};
    bool mKinematicTeleport = true;
};

struct ColliderRec {
    ColliderId id = 0;
    Body* body = nullptr;
    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;  // owned helpers (mesh interface...)
    std::shared_ptr<void> meshStorage;
    std::unique_ptr<btCollisionObject> triggerObject;  // triggers are objects of their own
    bool inWorld = false;
    float volume = 0;
};

struct WorldSettings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    int solverIterations = 10;
    // collide[a] has bit b set when layers a and b meet. Symmetric.
    std::array<uint32_t, 32> collide;
    WorldSettings() { collide.fill(0xffffffffu); }
    void SetLayerCollision(int a, int b, bool meet);
    bool LayersMeet(int a, int b) const;
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Log* log = nullptr, WorldSettings settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const WorldSettings& settings() const { return mSettings; }
    void SetGravity(const Vector3& g) { mSettings.gravity = g; }
    void SetLayerCollision(int a, int b, bool meet);
    void SetQueriesHitTriggers(bool on) { mSettings.queriesHitTriggers = on; }

    // ---- bodies and colliders ----
    BodyId CreateBody(BodyKind kind, const Vector3& position, const Quaternion& rotation, int layer = 0);
    // Emits the exits of its colliders first.
    void DestroyBody(BodyId id);
    Body* GetBody(BodyId id) const;
    // Kinematic <-> dynamic <-> static at run time (the body is re-added to Bullet).
    void SetKind(BodyId id, BodyKind kind);
    void SetLayer(BodyId id, int layer);
    // Static and dynamic bodies jump there; a kinematic body moves there over the next step
    // (its velocity comes from the motion) unless `teleport`.
    void SetPose(BodyId id, const Vector3& position, const Quaternion& rotation, bool teleport = false);

    // Null id and an error line on a bad shape (zero or negative size, empty mesh).
    ColliderId AddCollider(BodyId body, const ShapeDesc& shape);
    bool UpdateCollider(ColliderId id, const ShapeDesc& shape);  // false: bad shape, old one kept
    void RemoveCollider(ColliderId id);                          // emits its exits at once
    BodyId BodyOf(ColliderId id) const;
    const ShapeDesc* ColliderShape(ColliderId id) const;
    static bool ValidateShape(const ShapeDesc& s, std::string& why);

    // ---- simulation ----
    void Step(float dt);
    int StepCount() const { return mStepCount; }
    size_t BodyCount() const { return mBodies.size(); }
    // Events since the last call, in order.
    std::vector<PairEvent> TakeEvents();
    // Gives a buffer TakeEvents returned back for the next steps' events (optional).
    void RecycleEvents(std::vector<PairEvent>&& used);
    bool HasEvents() const { return !mEvents.empty(); }

    // ---- queries ----
    // Closest hit along the ray; layerMask bit n admits layer n.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, RaycastHitData& hit);
    // Every hit, nearest first.
    std::vector<RaycastHitData> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggerInteraction triggers);

    struct SweepHit {
        bool hit = false;
        float fraction = 1;
        Vector3 normal{0, 0, 0};
        Vector3 point{0, 0, 0};
        BodyId body = 0;
    };
    // Sweeps a capsule (axis y) from `from` to `to`, ignoring `self`, triggers and layers that do
    // not meet `layer`.
    SweepHit SweepCapsule(float radius, float height, const Vector3& from, const Vector3& to,
                          const Quaternion& rotation, int layer, BodyId self);
    // Deepest penetration of the capsule at `at` by solid geometry: the push that frees it.
    Vector3 CapsulePenetration(BodyId self, float radius, float height, const Vector3& at,
                               const Quaternion& rotation, int layer);

    // Grows whenever a body of one of the layers in the mask is added, removed, rebuilt or
    // moved: a query over those layers that saw the same value would give the same answer.
    uint64_t LayersVersion(uint32_t layerMask) const;

    btDiscreteDynamicsWorld* bulletWorld() const;
    Log* log() const { return mLog; }

  private:
    friend class Body;
    friend struct WorldCallbacks;
    struct Impl;
    void PreTick(float dt);
    void CollectPairs();
    void EmitExitsFor(ColliderId id);
    void Flush();  // rebuilds dirty bodies before a step or a query
    void WakeAround(const btVector3& lo, const btVector3& hi);
    void LayerChanged(int layer) { ++mLayerVersions[size_t(layer & 31)]; }
    ColliderId ColliderAt(const btCollisionObject* obj, int childIndex) const;

    Log* mLog;
    WorldSettings mSettings;
    std::unique_ptr<Impl> mImpl;
    std::map<BodyId, std::unique_ptr<Body>> mBodies;
    std::vector<Body*> mBodyOrder;  // the same bodies in id order, for the per-step loops
    std::map<ColliderId, std::unique_ptr<ColliderRec>> mColliders;
    BodyId mNextBody = 1;
    ColliderId mNextCollider = 1;
    int mStepCount = 0;
    std::array<uint64_t, 32> mLayerVersions{};

    using PairKey = std::pair<ColliderId, ColliderId>;  // the lower id first
    struct PairState {
        PairKey key{0, 0};
        bool trigger = false;
        bool awake = false;
        bool fresh = false;  // entered this step; points and relVel wait for the event
        uint32_t stamp = 0;  // the step it was last seen touching
        Vector3 relVel{0, 0, 0};
        std::vector<ContactPointData> points;
    };
    std::vector<PairState> mPairs;  // sorted by key: walked every step, searched per contact
    std::vector<PairEvent> mEvents;
    std::vector<PairEvent> mSpareEvents;
    void PushExit(const PairState& st);
};

}  // namespace engine::physics
