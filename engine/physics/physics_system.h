#pragma once
// PhysicsSystem: the world's physics service. It owns the Bullet world, keeps the Rigidbody and
// Collider components in it, and runs in the frame's fixed step (0.02 s; time scale 0 means no
// steps): fields and moved transforms go in, one Bullet step, poses come back out, then the
// trigger and contact callbacks reach the behaviours of both objects (and of the rigid body's
// object for child colliders). Installed by the app for every run; tests call Install.
//
// Project settings, section "physics" of ProjectSettings.json:
//   {"gravity": [0, -9.81, 0], "queriesHitTriggers": true, "solverIterations": 10,
//    "ignoreCollisions": [["Ball", "Player"], ...]}   (layer names or numbers)
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/service.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;
class Component;
class Behaviour;
class GameObject;
struct ComponentTypeInfo;

class PhysicsSystem final : public Service, public Subsystem {
  public:
    PhysicsSystem(World& world, physics::WorldSettings settings);
    ~PhysicsSystem() override;

    // Adds physics to the world once (and takes in the objects already there); returns it.
    static PhysicsSystem& Install(World& world);
    // Reads a "physics" settings section; errors name the field, bad parts keep their defaults.
    static physics::WorldSettings ReadSettings(const Json& section, const World& world);

    physics::PhysicsWorld& physicsWorld() { return *mPhys; }

    // Closest hit; layerMask bit n admits layer n.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = INFINITY, uint32_t layerMask = ~(1u << 2),
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = INFINITY, uint32_t layerMask = ~(1u << 2),
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // ---- subsystem hooks ----
    void FixedStep(World& world, float dt) override;
    void ComponentAdded(Component& c) override;
    void ComponentRemoved(Component& c) override;
    void ActiveChanged(GameObject& go) override;

    // ---- for the components ----
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void TeleportFromTransform(Rigidbody& rb);
    void TeleportFromTransform(Collider& c);
    Collider* FindCollider(physics::ColliderId id) const;

  private:
    static bool IsController(const Collider& c);
    enum class Role : uint8_t { Other, Collider, Rigidbody };
    Role RoleOf(const Component& c);
    void SyncBeforeStep();
    void SyncAfterStep();
    void SyncCollider(Collider& c);
    static bool FieldsUnchanged(const Collider& c);
    void Attach(Collider& c, bool quiet = false);
    void Detach(Collider& c);
    Rigidbody* AttachmentFor(const Collider& c) const;
    void CollectRegistered(const GameObject& go, std::vector<Collider*>& out);
    void RelativePose(Collider& c);
    bool BuildShape(Collider& c, physics::ShapeDesc& out, bool quiet = false);
    void DispatchPending();
    void Dispatch(const physics::PairEvent& ev);
    enum class Hook { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    void DeliverTo(Collider& self, Hook hook, Collider& other, const Collision* col);
    void Deliver(GameObject& go, Hook hook, Collider& other, const Collision* col);
    struct Receivers;
    Receivers& ReceiversOf(GameObject& go);
    static uint8_t MissingOf(Hook hook);  // the hook's Behaviour::MissingHook bit
    const Receivers* HearersOf(GameObject& go, Hook hook);
    bool MayHear(Collider& c, Hook hook);
    void ForgetReceivers(const GameObject& go);
    void RegisterExisting(GameObject& go);

    World& mWorld;
    std::unique_ptr<physics::PhysicsWorld> mPhys;
    std::vector<Rigidbody*> mRigidbodies;  // registration order, which is the world's order
    std::vector<Collider*> mColliders;       // registration order
    uint64_t mNextColliderOrder = 1;
    // The rigid body in the simulation on each object that has one: attachments are found by
    // walking up the parents without looking through components.
    std::unordered_map<const GameObject*, Rigidbody*> mBodyOf;
    // What each registered component type is to physics, found by one cast per type.
    std::unordered_map<const ComponentTypeInfo*, Role> mRoles;
    std::unordered_map<physics::ColliderId, Collider*> mById;
    std::map<physics::ColliderId, Collider*> mRetired;  // removed, until their exits are out
    int mDispatchDepth = 0;

    // The behaviours (colliders aside) of each object that got a callback, in component order:
    // found once instead of at every event; dropped when the object's components or activity
    // change. Handles, so a callback that destroys a receiver leaves no dangling pointer.
    struct Receivers {
        Ref<GameObject> owner;
        size_t componentCount = 0;
        std::shared_ptr<const std::vector<Ref<Behaviour>>> list;
        uint8_t lackedByAll = 0;  // hooks none of the list had when it was made (they never come back)
    };
    std::unordered_map<const GameObject*, Receivers> mReceivers;
    size_t mReceiversSwept = 64;  // size at which dead owners are next swept out
    uint64_t mHearingEpoch = 1;   // bumped when any receivers or attachments change
};

// The classic static-style queries, for scene scripts.
struct Physics {
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static bool Raycast(World& world, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = INFINITY, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        World& world, const Vector3& origin, const Vector3& direction, float maxDistance = INFINITY,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Changes whenever anything on those layers is added, removed or moved: a caller that cast
    // the same ray when it last read the same value may keep that answer.
    static uint64_t LayersVersion(World& world, uint32_t layerMask);
};

}  // namespace engine
