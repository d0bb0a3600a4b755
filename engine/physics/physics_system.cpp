/*
 * Ties the colliders and rigid bodies on game objects to a physics::PhysicsWorld and brings the
 * results back. Register creates their bodies and shapes; each fixed step then pushes changed
 * fields and transforms in, advances the simulation, writes dynamic poses back and delivers the
 * queued pair events to behaviours. Transform version numbers tell moves made by game code from
 * the system's own write-back. A collider belongs to the nearest rigid body at or above it, or
 * else owns a body of its own. Ids of removed colliders stay resolvable until the outermost event
 * dispatch ends.
 */
#include "engine/physics/physics_system.h"

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/app.h"

namespace engine {

using physics::BodyKind;
using physics::PairEventType;
using physics::ShapeDesc;
using physics::ShapeType;

namespace {

void SetupPhysics(World& world, const AppOptions&) {
    PhysicsSystem::Install(world);
}
// The comma expression exists for its side effect: the setup function is registered during static
// initialisation, and the constant merely gives that call a place to run at namespace scope.
const bool kSetupRegistered = (RegisterWorldSetup(&SetupPhysics), true);

// Exact comparison, with no tolerance: the smallest edit to a value counts as a change and reaches
// the simulation.
bool SameMaterial(const physics::MaterialValues& a, const physics::MaterialValues& b) {
    return a.dynamicFriction == b.dynamicFriction && a.staticFriction == b.staticFriction &&
           a.bounciness == b.bounciness && a.frictionCombine == b.frictionCombine &&
           a.bounceCombine == b.bounceCombine;
}

// Decides whether a freshly built shape must be sent to the simulation. A field added to ShapeDesc
// has to be compared here too, or edits to it alone would go unnoticed.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.type == b.type && a.center == b.center && a.rotation == b.rotation && a.size == b.size &&
           a.radius == b.radius && a.height == b.height && a.direction == b.direction &&
           a.meshScale == b.meshScale && a.mesh == b.mesh && a.isTrigger == b.isTrigger &&
           SameMaterial(a.material, b.material);
}

// A collider's callbacks go to its own object and to its rigid body's, when that is another.
GameObject* BodyObjectOf(Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb && &rb->gameObject() != &c.gameObject() ? &rb->gameObject() : nullptr;
}

}  // namespace

// Reads the flag that Register(Collider&) sets with a dynamic_cast, so the many checks made at
// every step cost no cast. The answer counts from registration on.
bool PhysicsSystem::IsController(const Collider& c) {
    return c.mIsController;
}

namespace {

// Accepts a layer index or a layer name. Failure is a negative result with the reason in err; on
// success err is left alone.
int LayerOf(World& world, const Json& j, std::string& err) {
    if (j.is_number_integer()) {
        int l = j.get<int>();
        if (l >= 0 && l <= 31) return l;
        err = fmt::format("layer {} is outside 0..31", l);
        return -1;
    }
    if (j.is_string()) {
        int l = world.settings().NameToLayer(j.get<std::string>());
        if (l < 0) err = "unknown layer '" + j.get<std::string>() + "'";
        return l;
    }
    err = "a layer must be a name or a number";
    return -1;
}

}  // namespace

// ---- setup ----------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& world, physics::WorldSettings settings)
    : mWorld(world), mPhys(std::make_unique<physics::PhysicsWorld>(&world.log(), settings)) {}

PhysicsSystem::~PhysicsSystem() = default;

// Starts from the defaults and overrides field by field, so one bad entry is logged and keeps its
// default while the rest still apply. A null section means defaults without any message.
physics::WorldSettings PhysicsSystem::ReadSettings(const Json& s, const World& world) {
    physics::WorldSettings out;
    if (s.is_null()) return out;
    // The cast is there because log() and settings() are reached through a non-const World;
    // nothing in the world's setup is changed here.
    Log& log = const_cast<World&>(world).log();
    const std::string file = "ProjectSettings.json: section 'physics'";
    if (!s.is_object()) {
        log.Error(file + ": expected an object");
        return out;
    }
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "gravity") {
            if (v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number())
                out.gravity = Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
            else
                log.Error(file + ", field 'gravity': expected [x, y, z]");
        } else if (key == "queriesHitTriggers") {
            if (v.is_boolean())
                out.queriesHitTriggers = v.get<bool>();
            else
                log.Error(file + ", field 'queriesHitTriggers': expected a bool");
        } else if (key == "solverIterations") {
            if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= 100)
                out.solverIterations = v.get<int>();
            else
                log.Error(file + ", field 'solverIterations': expected an integer in 1..100");
        } else if (key == "ignoreCollisions") {
            if (!v.is_array()) {
                log.Error(file + ", field 'ignoreCollisions': expected a list of layer pairs");
                continue;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                const Json& p = v[i];
                std::string err;
                if (!p.is_array() || p.size() != 2) {
                    log.Errorf("{}, field 'ignoreCollisions[{}]': expected a pair of layers", file, i);
                    continue;
                }
                // The second layer is looked up only when the first was good, so err describes the
                // first bad one. For [3, 40] a is 3, b becomes -1 and the message says that layer
                // 40 is outside 0..31.
                int a = LayerOf(const_cast<World&>(world), p[0], err),
                    b = a >= 0 ? LayerOf(const_cast<World&>(world), p[1], err) : -1;
                if (a < 0 || b < 0)
                    log.Errorf("{}, field 'ignoreCollisions[{}]': {}", file, i, err);
                else
                    out.SetLayerCollision(a, b, false);
            }
        } else {
            log.Error(file + ": unknown field '" + key +
                      "' (valid: gravity, queriesHitTriggers, solverIterations, ignoreCollisions)");
        }
    }
    return out;
}

// Can be called repeatedly: a second call returns the existing system and does not read the
// settings again. The first call also takes in the objects already in the world, since their
// components were added before there was a subsystem to hear of it.
PhysicsSystem& PhysicsSystem::Install(World& world) {
    if (auto* p = world.Get<PhysicsSystem>()) return *p;
    auto sys =
        std::make_unique<PhysicsSystem>(world, ReadSettings(world.settings().Section("physics"), world));
    PhysicsSystem& ref = world.Add<PhysicsSystem>(std::move(sys));
    world.AddSubsystem(&ref);
    for (auto* root : world.RootObjects()) ref.RegisterExisting(*root);
    return ref;
}

void PhysicsSystem::RegisterExisting(GameObject& go) {
    // Stopping here prunes the whole subtree, which is right because nothing below an inactive
    // object is active in the hierarchy.
    if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
    for (auto& c : go.components()) {
        // The order of components does not matter: a collider met before its rigid body starts out
        // static and is adopted when the body registers.
        const Role role = RoleOf(*c);
        if (role == Role::Collider && static_cast<Collider*>(c.get())->enabled())
            Register(*static_cast<Collider*>(c.get()));
        if (role == Role::Rigidbody) Register(*static_cast<Rigidbody*>(c.get()));
    }
    for (auto* child : go.transform().children()) RegisterExisting(child->gameObject());
}

// The dynamic_casts run once per component type and the result is kept in mRoles. A component
// without type info is cast on every call, as there is no key to store it under.
PhysicsSystem::Role PhysicsSystem::RoleOf(const Component& c) {
    const ComponentTypeInfo* type = c.GetTypeInfo();
    if (type)
        if (auto it = mRoles.find(type); it != mRoles.end()) return it->second;
    const Role role = dynamic_cast<const Rigidbody*>(&c)  ? Role::Rigidbody
                      : dynamic_cast<const Collider*>(&c) ? Role::Collider
                                                          : Role::Other;
    if (type) mRoles.emplace(type, role);
    return role;
}

// ---- subsystem hooks ------------------------------------------------------------------------------

void PhysicsSystem::ComponentAdded(Component& c) {
    ForgetReceivers(c.gameObject());
    if (RoleOf(c) == Role::Rigidbody) Register(static_cast<Rigidbody&>(c));
}

void PhysicsSystem::ComponentRemoved(Component& c) {
    // The cached behaviour list of this object is out of date once a component goes, so it is
    // dropped before Unregister, which can deliver events straight away.
    ForgetReceivers(c.gameObject());
    const Role role = RoleOf(c);
    if (role == Role::Rigidbody)
        Unregister(static_cast<Rigidbody&>(c));
    else if (role == Role::Collider)
        Unregister(static_cast<Collider&>(c));
}

void PhysicsSystem::ActiveChanged(GameObject& go) {
    ForgetReceivers(go);
    // Colliders follow their OnEnable/OnDisable; a rigid body follows its object.
    for (auto& c : go.components())
        if (RoleOf(*c) == Role::Rigidbody) {
            auto* rb = static_cast<Rigidbody*>(c.get());
            if (go.activeInHierarchy() && !go.IsDestroyPending())
                Register(*rb);
            else
                Unregister(*rb);
        }
}

// ---- registration ---------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::AttachmentFor(const Collider& c) const {
    // A character controller is moved as a body of its own, so it joins no rigid body, not even
    // one on its own object.
    if (IsController(c) || mBodyOf.empty()) return nullptr;
    // The walk starts at the collider's own object and goes upwards, so the nearest body wins when
    // bodies are nested.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto it = mBodyOf.find(&t->gameObject()); it != mBodyOf.end()) return it->second;
    return nullptr;
}

void PhysicsSystem::RelativePose(Collider& c) {
    // From the local transforms up to the body's object: exact, so an unmoved child never looks
    // changed after its body moved.
    Transform& ct = c.transform();
    // The full world scale is kept apart from the relative pose: BuildShape applies it to the
    // centre and the dimensions, while the position below uses the scales of the objects in
    // between.
    c.mScale = ct.lossyScale();
    c.mRelPosition = Vector3(0);
    c.mRelRotation = Quaternion(1, 0, 0, 0);
    if (!c.mAttached) return;
    const Transform* bodyT = &c.mAttached->transform();
    Vector3 p(0);
    Quaternion q(1, 0, 0, 0);
    // Each turn carries p from one object's space into its parent's. Without rotations, a collider
    // at (2,0,0) under a middle object at (1,0,0) with scale 3 gives p = (2,0,0), then (1,0,0) + 3
    // * (2,0,0) = (7,0,0). A body scale of 2 makes the result (14,0,0). A collider on the body's
    // own object skips the loop and keeps the identity pose.
    for (const Transform* t = &ct; t && t != bodyT; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    c.mRelPosition = bodyT->lossyScale() * p;
    c.mRelRotation = q;
}

// Turns the collider's own description into one in the space of its body, with scale baked into
// the sizes. Returns false when the shape cannot be simulated. It needs mAttached, mScale and the
// relative pose to be current, so RelativePose must have run first.
bool PhysicsSystem::BuildShape(Collider& c, ShapeDesc& out, bool quiet) {
    std::string why;
    ShapeDesc local;
    bool ok = c.Describe(local, why);
    const Vector3 s = c.mScale;
    const Vector3 as = glm::abs(s);
    out = local;
    out.isTrigger = IsController(c) ? false : c.isTrigger;
    out.material = c.material ? c.material->Values() : physics::MaterialValues{};
    if (IsController(c)) {
        // Upright whatever the object's rotation: the body carries no rotation.
        out.center = c.transform().rotation() * (local.center * s);
        out.rotation = Quaternion(1, 0, 0, 0);
        // Mirrored scales count by their size. With scale (2,3,-1) a radius of 0.5 becomes 0.5 *
        // max(2,1) = 1 and a height of 2 becomes 6.
        out.radius = local.radius * std::max(as.x, as.z);
        out.height = local.height * as.y;
    } else {
        out.center = c.mRelPosition + c.mRelRotation * (local.center * s);
        out.rotation = c.mRelRotation * local.rotation;
        switch (local.type) {
            case ShapeType::Box:
                out.size = local.size * as;
                break;
            case ShapeType::Sphere:
                // A sphere cannot become an ellipsoid, so the largest axis sets the radius and the
                // shape covers at least the scaled extent.
                out.radius = local.radius * std::max({as.x, as.y, as.z});
                break;
            case ShapeType::Capsule:
            case ShapeType::Cylinder: {
                int axis = std::clamp(local.direction, 0, 2);
                float r = 0;
                // The radius follows the larger of the two scales across the axis and the height
                // follows the one along it. With direction 1 and scale (2,3,4) the radius is
                // multiplied by 4 and the height by 3.
                for (int i = 0; i < 3; ++i)
                    if (i != axis) r = std::max(r, as[i]);
                out.radius = local.radius * r;
                out.height = local.height * as[axis];
                break;
            }
            case ShapeType::ConvexMesh:
            case ShapeType::TriangleMesh:
                // Meshes keep the signed scale, unlike the shapes above, so a mirrored object
                // mirrors its points.
                out.meshScale = s;
                break;
        }
    }
    // This sets why but leaves ok true: the collider still works, as a hull, and the message is
    // reported. Because why is not empty, the description below is not marked as accepted, and the
    // shape is built again at every step. A body that turns kinematic later therefore gets its
    // triangle mesh back.
    if (ok && out.type == ShapeType::TriangleMesh && c.mAttached && !c.mAttached->isKinematic) {
        why = "a triangle mesh cannot move under dynamics; set 'convex' (its hull is used meanwhile)";
        out.type = ShapeType::ConvexMesh;
    }
    // Remembers the inputs as the component gave them, before scaling, for FieldsUnchanged to
    // compare against. A rejected shape clears the mark so that the quick path in SyncCollider
    // cannot skip it.
    if (ok && why.empty()) {
        c.mDescribed = local;
        c.mDescribedTrigger = c.isTrigger;
        c.mDescribedMaterial = c.material.get();
        c.mDescribedValues = out.material;
        c.mHaveDescribed = true;
    } else {
        c.mHaveDescribed = false;
    }
    // Unchanged since it was accepted: nothing to check (a big mesh costs a pass over its points).
    if (ok && c.mColliderId && why.empty() && SameShape(out, c.mApplied)) return true;
    if (ok && !physics::PhysicsWorld::ValidateShape(out, why)) ok = false;
    // Returns before mLastError is touched, so the same fault is still reported when the step
    // builds the shape without quiet.
    if (quiet && !ok) return false;  // just added: its fields may be set next; judged at the step
    // A collider that stays broken is rebuilt at every step; comparing with the last message keeps
    // it from filling the log.
    if (!why.empty() && why != c.mLastError)
        mWorld.log().Errorf("{}: {} {}{}", c.gameObject().name, c.TypeName(), why,
                            ok ? "" : "; left out of the simulation until fixed");
    c.mLastError = why;
    return ok;
}

// Puts the collider into the simulation, on its rigid body when it has one and otherwise on a new
// body that it owns. The caller must have detached it first, as the ids are simply overwritten.
// When it fails mColliderId stays 0, which SyncCollider takes as the sign to try again.
void PhysicsSystem::Attach(Collider& c, bool quiet) {
    c.mAttached = AttachmentFor(c);
    ++mHearingEpoch;  // callbacks may now reach another body's object
    RelativePose(c);
    c.mSeenVersion = c.transform().Version();
    ShapeDesc d;
    if (!BuildShape(c, d, quiet)) return;  // retried at every step until its fields are good
    physics::BodyId body;
    // Ownership decides later upkeep: for an owned body the collider sets pose and layer itself
    // and destroys it in Detach, while a shared body is looked after through its Rigidbody.
    if (c.mAttached) {
        body = c.mAttached->mBodyId;
        c.mOwnsBody = false;
    } else {
        Transform& t = c.transform();
        const bool ctl = IsController(c);
        body = mPhys->CreateBody(ctl ? BodyKind::Kinematic : BodyKind::Static, t.position(),
                                 ctl ? Quaternion(1, 0, 0, 0) : t.rotation(), c.gameObject().layer());
        c.mOwnsBody = true;
    }
    c.mColliderId = mPhys->AddCollider(body, d);
    if (!c.mColliderId) {
        // The body was made just for this collider, so it goes too; otherwise an empty body would
        // be left behind at every retry.
        if (c.mOwnsBody) mPhys->DestroyBody(body);
        c.mOwnsBody = false;
        return;
    }
    c.mBodyId = body;
    c.mApplied = d;
    c.mLayerSeen = c.gameObject().layer();
    mById[c.mColliderId] = &c;
}

void PhysicsSystem::Detach(Collider& c) {
    if (c.mColliderId) {
        // Recorded before the id leaves mById, because events that name this collider may still be
        // waiting and FindCollider has to resolve them. The entry lasts until DispatchPending
        // clears the map.
        mRetired[c.mColliderId] = &c;
        mById.erase(c.mColliderId);
        mPhys->RemoveCollider(c.mColliderId);
        if (c.mOwnsBody) mPhys->DestroyBody(c.mBodyId);
    }
    c.mColliderId = 0;
    c.mBodyId = 0;
    c.mOwnsBody = false;
    c.mAttached = nullptr;
    ++mHearingEpoch;
}

void PhysicsSystem::Register(Collider& c) {
    if (c.mRegistered || !c.gameObject().activeInHierarchy() || c.gameObject().IsDestroyPending()) return;
    c.mRegistered = true;
    // The number fixes a lasting order among colliders, which Register(Rigidbody&) uses when it
    // adopts several at once.
    c.mRegisteredOrder = mNextColliderOrder++;
    c.mIsController = dynamic_cast<CharacterController*>(&c) != nullptr;
    c.mLastError.clear();
    mColliders.push_back(&c);
    Attach(c, /*quiet*/ true);  // code often sets the fields just after adding; judged at the step
}

void PhysicsSystem::Unregister(Collider& c) {
    if (!c.mRegistered) return;
    c.mRegistered = false;
    Detach(c);
    mColliders.erase(std::remove(mColliders.begin(), mColliders.end(), &c), mColliders.end());
    // Delivers what the removal caused now, while the collider still exists, and lets mRetired
    // drop its pointer unless a dispatch is already under way.
    DispatchPending();
}

// Creates the body, then moves over the colliders that should hang on it. mBodyOf must be filled
// before that, because AttachmentFor finds bodies through it.
void PhysicsSystem::Register(Rigidbody& rb) {
    GameObject& go = rb.gameObject();
    if (rb.InSimulation() || !go.activeInHierarchy() || go.IsDestroyPending()) return;
    Transform& t = rb.transform();
    rb.mBodyId = mPhys->CreateBody(rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic, t.position(),
                                   t.rotation(), go.layer());
    rb.mSim = mPhys->GetBody(rb.mBodyId);
    rb.mAppliedKinematic = rb.isKinematic;
    rb.mSeenVersion = t.Version();
    mRigidbodies.push_back(&rb);
    mBodyOf.try_emplace(&go, &rb);  // the object's first rigid body in, as GetComponent would give
    rb.ApplyFields();
    if (rb.mHaveInertia) rb.mSim->SetInertiaTensor(rb.mInertia);
    // Colliders already in as static (or on an outer body) that belong to this body now: only
    // those at or below its object can, taken in the order they were registered.
    std::vector<Collider*> adopt;
    CollectRegistered(go, adopt);
    std::sort(adopt.begin(), adopt.end(),
              [](const Collider* a, const Collider* b) { return a->mRegisteredOrder < b->mRegisteredOrder; });
    // Drops the colliders that have a nearer body further down, and character controllers, which
    // attach to none. If another rigid body on this object came first, mBodyOf still names that
    // one and nothing is adopted here.
    std::erase_if(adopt, [&](Collider* c) { return AttachmentFor(*c) != &rb; });
    for (auto* c : adopt) {
        Detach(*c);
        Attach(*c);
    }
    DispatchPending();
}

void PhysicsSystem::Unregister(Rigidbody& rb) {
    if (!rb.InSimulation()) return;
    // Gathered up front because Detach clears mAttached, after which these colliders could no
    // longer be told from the rest.
    std::vector<Collider*> mine;
    for (auto* c : mColliders)
        if (c->mAttached == &rb) mine.push_back(c);
    // Colliders come off before their body is destroyed, so that none keeps the id of a body that
    // is gone.
    for (auto* c : mine) Detach(*c);
    mPhys->DestroyBody(rb.mBodyId);
    rb.mBodyId = 0;
    rb.mSim = nullptr;
    // The map must stop naming this body before the colliders are attached again below, or
    // AttachmentFor would hand them back to it.
    if (auto it = mBodyOf.find(&rb.gameObject()); it != mBodyOf.end() && it->second == &rb) {
        mBodyOf.erase(it);
        // Another rigid body on the same object still in the simulation takes over.
        for (auto& c : rb.gameObject().components())
            if (c.get() != &rb && RoleOf(*c) == Role::Rigidbody && static_cast<Rigidbody*>(c.get())->InSimulation()) {
                mBodyOf.emplace(&rb.gameObject(), static_cast<Rigidbody*>(c.get()));
                break;
            }
    }
    mRigidbodies.erase(std::remove(mRigidbodies.begin(), mRigidbodies.end(), &rb), mRigidbodies.end());
    // Colliders that stay (the body went, not their objects) become static or join an outer body.
    for (auto* c : mine)
        if (c->gameObject().activeInHierarchy() && !c->gameObject().IsDestroyPending()) Attach(*c);
    DispatchPending();
}

void PhysicsSystem::CollectRegistered(const GameObject& go, std::vector<Collider*>& out) {
    for (auto& c : go.components())
        if (RoleOf(*c) == Role::Collider && static_cast<Collider*>(c.get())->mRegistered)
            out.push_back(static_cast<Collider*>(c.get()));
    for (auto* child : go.transform().children()) CollectRegistered(child->gameObject(), out);
}

// Applies a transform change at once instead of at the next step. Recording the version keeps
// SyncBeforeStep from taking the same move for a new one.
void PhysicsSystem::TeleportFromTransform(Rigidbody& rb) {
    if (!rb.InSimulation()) return;
    Transform& t = rb.transform();
    mPhys->SetPose(rb.mBodyId, t.position(), t.rotation(), true);
    rb.mSeenVersion = t.Version();
}

void PhysicsSystem::TeleportFromTransform(Collider& c) {
    // A collider on a rigid body has no pose of its own to set; its place within the body is
    // brought up to date by SyncCollider.
    if (!c.mColliderId || !c.mOwnsBody) return;
    Transform& t = c.transform();
    mPhys->SetPose(c.mBodyId, t.position(), IsController(c) ? Quaternion(1, 0, 0, 0) : t.rotation(), true);
    c.mSeenVersion = t.Version();
}

// Live colliders come first, then those removed during the current dispatch, so an exit event can
// still name a collider that has just gone. Callers must cope with null.
Collider* PhysicsSystem::FindCollider(physics::ColliderId id) const {
    if (auto it = mById.find(id); it != mById.end()) return it->second;
    if (auto it = mRetired.find(id); it != mRetired.end()) return it->second;
    return nullptr;
}

// ---- the step -------------------------------------------------------------------------------------

bool PhysicsSystem::FieldsUnchanged(const Collider& c) {
    if (!c.mHaveDescribed || c.isTrigger != c.mDescribedTrigger || c.material.get() != c.mDescribedMaterial)
        return false;
    if (!c.StillDescribes(c.mDescribed)) return false;
    return !c.material || SameMaterial(c.material->Values(), c.mDescribedValues);
}

// Brings one collider's pose, shape, attachment and layer up to date, doing as little as the
// changes allow. Rigid bodies must have been synced first, because the shape depends on whether
// the body is kinematic.
void PhysicsSystem::SyncCollider(Collider& c) {
    Transform& t = c.transform();
    const uint64_t v = t.Version();
    // Moved only by its body's write-back: the pose relative to the body is as it was.
    if (v != c.mSeenVersion && c.mAttached && c.mAttached->mStepMoveVersions != 0 &&
        v - c.mSeenVersion == c.mAttached->mStepMoveVersions)
        c.mSeenVersion = v;
    const bool moved = v != c.mSeenVersion;
    // Nothing moved and no field changed: nothing to tell the world (the common case).
    if (!moved && c.mColliderId && FieldsUnchanged(c)) {
        // The layer is no part of FieldsUnchanged, so it needs its own check on this path.
        // Colliders on a rigid body take the body's layer, which SyncBeforeStep sets.
        if (c.mOwnsBody && c.mLayerSeen != c.gameObject().layer()) {
            mPhys->SetLayer(c.mBodyId, c.gameObject().layer());
            c.mLayerSeen = c.gameObject().layer();
        }
        return;
    }
    // Reparenting touches the transform, so an unmoved collider keeps its body.
    Rigidbody* want = moved || !c.mColliderId ? AttachmentFor(c) : c.mAttached;
    if (want != c.mAttached || !c.mColliderId) {
        // Reparented, or not built yet (bad fields): try again from scratch.
        if (c.mColliderId || want != c.mAttached) {
            Detach(c);
            Attach(c);
            return;
        }
    }
    if (moved) {
        RelativePose(c);
        c.mSeenVersion = v;
    }
    // Reached when the collider was not built and its attachment is the same as before: there is
    // nothing to detach, so building is simply tried again.
    if (!c.mColliderId) {
        Attach(c);
        return;
    }
    ShapeDesc d;
    if (!BuildShape(c, d)) return;  // keeps the last good shape
    if (!SameShape(d, c.mApplied)) {
        if (mPhys->UpdateCollider(c.mColliderId, d)) c.mApplied = d;
    }
    if (c.mOwnsBody) {
        if (moved)
            mPhys->SetPose(c.mBodyId, t.position(), IsController(c) ? Quaternion(1, 0, 0, 0) : t.rotation(),
                           true);
        if (c.mLayerSeen != c.gameObject().layer()) {
            mPhys->SetLayer(c.mBodyId, c.gameObject().layer());
            c.mLayerSeen = c.gameObject().layer();
        }
    }
}

void PhysicsSystem::SyncBeforeStep() {
    for (size_t i = 0; i < mRigidbodies.size(); ++i) {
        Rigidbody& rb = *mRigidbodies[i];
        physics::Body* b = rb.mSim;
        if (!b) continue;
        // The kind changes before the pose is set below, because the way a body moves to its
        // transform depends on it.
        if (rb.isKinematic != rb.mAppliedKinematic) {
            mPhys->SetKind(rb.mBodyId, rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
            rb.mAppliedKinematic = rb.isKinematic;
        }
        rb.ApplyFields();
        if (b->layer() != rb.gameObject().layer()) mPhys->SetLayer(rb.mBodyId, rb.gameObject().layer());
        Transform& t = rb.transform();
        const uint64_t v = t.Version();
        if (v != rb.mSeenVersion) {
            // Kinematic bodies travel to their transform over the step; dynamic ones jump.
            mPhys->SetPose(rb.mBodyId, t.position(), t.rotation(), !rb.isKinematic);
            rb.mSeenVersion = v;
        }
    }
    for (size_t i = 0; i < mColliders.size(); ++i) SyncCollider(*mColliders[i]);
    // Cleared only after the colliders have compared against it; a count left standing could hide
    // a real move that happens to match it.
    for (auto* rb : mRigidbodies) rb->mStepMoveVersions = 0;
    DispatchPending();
}

void PhysicsSystem::SyncAfterStep() {
    for (auto* rb : mRigidbodies) {
        physics::Body* b = rb->mSim;
        // Kinematic bodies are led by their transforms, so nothing is written back for them.
        if (!b || b->kind() != BodyKind::Dynamic) continue;
        Transform& t = rb->transform();
        Vector3 p = b->position();
        Quaternion q = b->rotation();
        const uint64_t before = t.Version();
        // A sleeping body already at its transform's position is skipped, so resting objects cause
        // no version changes and no work in their children. One that falls asleep in this step
        // still gets its last position.
        if (!b->IsSleeping() || p != t.position()) t.SetPositionAndRotation(p, q);
        // Taking the version after the write marks it as known, so the next step does not send the
        // pose back as a teleport. The difference tells SyncCollider how far the versions rose; it
        // is 0 when nothing was written.
        rb->mSeenVersion = t.Version();
        rb->mStepMoveVersions = rb->mSeenVersion - before;
    }
}

void PhysicsSystem::FixedStep(World&, float dt) {
    SyncBeforeStep();
    mPhys->Step(dt);
    SyncAfterStep();
    // Events go out after the write-back, so handlers see transforms that match the finished step.
    DispatchPending();
}

// ---- callbacks ------------------------------------------------------------------------------------

void PhysicsSystem::ForgetReceivers(const GameObject& go) {
    mReceivers.erase(&go);
    // Raising the epoch makes every collider's cached mHeard stale at once, without visiting them.
    // It is global because a change on a body's object also matters to colliders on its children.
    ++mHearingEpoch;
}

// Returns the cached list of behaviours on an object, rebuilding it when the entry belongs to an
// earlier object at the same address or the number of components has changed. Colliders are left
// out as receivers.
PhysicsSystem::Receivers& PhysicsSystem::ReceiversOf(GameObject& go) {
    auto found = mReceivers.try_emplace(&go).first;
    Receivers* entry = &found->second;
    if (entry->owner.get() != &go || entry->componentCount != go.components().size() || !entry->list) {
        auto list = std::make_shared<std::vector<Ref<Behaviour>>>();
        // Starts with every hook marked as lacking; each behaviour that has a hook clears its bit.
        // A bit still set at the end means nobody here has that hook, and an object without
        // behaviours keeps 0xff.
        uint8_t lacked = 0xff;
        for (auto& c : go.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !dynamic_cast<Collider*>(b)) {
                list->emplace_back(b);
                // Shifting past the top bit makes the value 0, which ends the loop after all eight
                // bits.
                for (uint8_t bit = 1; bit != 0; bit = uint8_t(bit << 1))
                    if (!b->LacksHook(Behaviour::MissingHook(bit))) lacked &= uint8_t(~bit);
            }
        entry->lackedByAll = lacked;
        entry->owner = Ref<GameObject>(&go);
        entry->componentCount = go.components().size();
        entry->list = std::move(list);
        // Entries of destroyed objects are swept out when the map reaches the limit, and the limit
        // then doubles with what is left. With 100 survivors the next sweep comes at 200, so the
        // cost stays spread over many insertions.
        if (mReceivers.size() >= mReceiversSwept) {
            std::erase_if(mReceivers, [&](auto& kv) { return kv.first != &go && !kv.second.owner; });
            mReceiversSwept = std::max<size_t>(64, 2 * mReceivers.size());
            entry = &mReceivers.find(&go)->second;
        }
    }
    return *entry;
}

uint8_t PhysicsSystem::MissingOf(Hook hook) {
    return hook == Hook::TriggerEnter     ? Behaviour::kNoTriggerEnter
           : hook == Hook::TriggerStay    ? Behaviour::kNoTriggerStay
           : hook == Hook::TriggerExit    ? Behaviour::kNoTriggerExit
           : hook == Hook::CollisionEnter ? Behaviour::kNoCollisionEnter
                                          : Behaviour::kNoCollisionExit;
}

// The receivers of a callback on this object, or none when nobody there can have it.
const PhysicsSystem::Receivers* PhysicsSystem::HearersOf(GameObject& go, Hook hook) {
    if (go.IsDestroyPending() || !go.activeInHierarchy()) return nullptr;
    const Receivers& entry = ReceiversOf(go);
    return entry.list->empty() || (entry.lackedByAll & MissingOf(hook)) ? nullptr : &entry;
}

// Whether a callback to this collider can reach anybody: its object's behaviours or its rigid
// body's object's, as DeliverTo would call them.
bool PhysicsSystem::MayHear(Collider& c, Hook hook) {
    GameObject& own = c.gameObject();
    GameObject* body = BodyObjectOf(c);
    // The hooks somebody on either object has, kept until components, activity or the body
    // change anywhere. A hook found missing later only sends the question on to HearersOf.
    if (c.mHearingEpoch != mHearingEpoch) {
        uint8_t lacked = ReceiversOf(own).lackedByAll;
        // A bit stays set only if both objects lack the hook, so one behaviour on either of them
        // is enough for the collider to count as hearing it.
        if (body) lacked &= ReceiversOf(*body).lackedByAll;
        c.mHeard = uint8_t(~lacked);
        c.mHearingEpoch = mHearingEpoch;
    }
    if (!(c.mHeard & MissingOf(hook))) return false;
    // The mask is only a first filter. HearersOf asks again, as an object may be inactive or about
    // to be destroyed.
    return HearersOf(own, hook) || (body && HearersOf(*body, hook));
}

// Calls one hook on the behaviours of one object. For the two collision hooks col must not be
// null; the trigger hooks ignore it.
void PhysicsSystem::Deliver(GameObject& go, Hook hook, Collider& other, const Collision* col) {
    const Receivers* entry = HearersOf(go, hook);
    if (!entry) return;
    const auto missing = Behaviour::MissingHook(MissingOf(hook));
    // Held for the loop: a handler that adds or removes a component drops the cached entry.
    const std::shared_ptr<const std::vector<Ref<Behaviour>>> receivers = entry->list;
    for (auto& r : *receivers) {
        // Asked again for each receiver, because an earlier handler in this same loop may have
        // destroyed or disabled a later one.
        Behaviour* b = r.get();
        if (!b || b->LacksHook(missing) || !b->isActiveAndEnabled()) continue;
        switch (hook) {
            case Hook::TriggerEnter:
                b->OnTriggerEnter(other);
                break;
            case Hook::TriggerStay:
                b->OnTriggerStay(other);
                break;
            case Hook::TriggerExit:
                b->OnTriggerExit(other);
                break;
            case Hook::CollisionEnter:
                b->OnCollisionEnter(*col);
                break;
            case Hook::CollisionExit:
                b->OnCollisionExit(*col);
                break;
        }
    }
}

// The collider's object, then its rigid body's object when that is another one.
void PhysicsSystem::DeliverTo(Collider& self, Hook hook, Collider& other, const Collision* col) {
    Ref<GameObject> own(&self.gameObject());
    // Both objects are taken before any handler runs: the first delivery may detach or destroy the
    // rigid body, and the reference then shows whether its object is still there.
    Ref<GameObject> body(BodyObjectOf(self));
    Deliver(*own, hook, other, col);
    if (body) Deliver(*body, hook, other, col);
}

void PhysicsSystem::Dispatch(const physics::PairEvent& ev) {
    Collider* a = FindCollider(ev.a);
    Collider* b = FindCollider(ev.b);
    if (!a || !b) return;
    const Hook h = ev.type == PairEventType::TriggerEnter     ? Hook::TriggerEnter
                   : ev.type == PairEventType::TriggerStay    ? Hook::TriggerStay
                   : ev.type == PairEventType::TriggerExit    ? Hook::TriggerExit
                   : ev.type == PairEventType::CollisionEnter ? Hook::CollisionEnter
                                                              : Hook::CollisionExit;
    // Most events reach nobody (a pin's stay in its set's volume): nothing can run in between,
    // so asking both sides first is the same as delivering.
    if (!MayHear(*a, h) && !MayHear(*b, h)) return;
    // References rather than plain pointers from here on, since the handlers of the first side may
    // destroy either collider; the second side is served only if both remain.
    Ref<Collider> ra(a), rbRef(b);
    switch (ev.type) {
        case PairEventType::TriggerEnter:
        case PairEventType::TriggerStay:
        case PairEventType::TriggerExit: {
            DeliverTo(*a, h, *b, nullptr);
            if (ra && rbRef) DeliverTo(*b, h, *a, nullptr);
            break;
        }
        case PairEventType::CollisionEnter:
        case PairEventType::CollisionExit: {
            auto make = [&](Collider& self, Collider& other, bool first) {
                Collision c;
                c.collider = &other;
                c.rigidbody = other.attachedRigidbody();
                c.gameObject = &other.gameObject();
                c.transform = &other.transform();
                // Velocity and normals are given from the point of view of the receiver. The first
                // collider gets them as recorded, so (0,-3,0) reaches the second as (0,3,0); the
                // separation has no direction and stays the same.
                c.relativeVelocity = first ? ev.relativeVelocity : -ev.relativeVelocity;
                for (auto& p : ev.points)
                    c.contacts.push_back(
                        {p.point, first ? p.normal : -p.normal, p.separation, &self, &other});
                return c;
            };
            Collision ca = make(*a, *b, true);
            DeliverTo(*a, h, *b, &ca);
            if (ra && rbRef) {
                // Built after the first side's handlers have run, so it names the rigid body the
                // other collider has by then.
                Collision cb = make(*b, *a, false);
                DeliverTo(*b, h, *a, &cb);
            }
            break;
        }
    }
}

// Delivers queued events until none are left. It can be entered again from a handler that removes
// a component, and mDispatchDepth tells such a nested pass from the outermost one.
void PhysicsSystem::DispatchPending() {
    if (!mPhys->HasEvents()) {
        // A nested pass must leave mRetired alone, because the outer pass may still hold events
        // that name colliders removed meanwhile.
        if (mDispatchDepth == 0) mRetired.clear();
        return;
    }
    ++mDispatchDepth;
    // Handlers may add or remove colliders; their own events come out in a nested pass.
    auto events = mPhys->TakeEvents();
    for (auto& ev : events) Dispatch(ev);
    mPhys->RecycleEvents(std::move(events));
    --mDispatchDepth;
    if (mDispatchDepth == 0) {
        // Handlers may have queued events without any nested pass to deliver them. They go out
        // here, before the retired colliders are forgotten.
        if (mPhys->HasEvents()) DispatchPending();
        mRetired.clear();
    }
}

// ---- queries --------------------------------------------------------------------------------------

bool PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                            float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // NaN or infinite input is reported and counts as a miss. In every case that returns false,
    // hit keeps what the caller had in it.
    if (!physics::Finite(origin) || !physics::Finite(direction)) {
        mWorld.log().Errorf("Physics.Raycast: origin or direction is not finite");
        return false;
    }
    physics::RaycastHitData d;
    if (!mPhys->Raycast(origin, direction, maxDistance, layerMask, triggers, d)) return false;
    Collider* c = FindCollider(d.collider);
    if (!c) return false;
    hit = RaycastHit{d.point, d.normal, d.distance, c, c->attachedRigidbody(), &c->transform()};
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    // A hit whose collider id can no longer be resolved is left out, so each entry in the result
    // has a collider.
    for (auto& d : mPhys->RaycastAll(origin, direction, maxDistance, layerMask, triggers))
        if (Collider* c = FindCollider(d.collider))
            out.push_back(
                RaycastHit{d.point, d.normal, d.distance, c, c->attachedRigidbody(), &c->transform()});
    return out;
}

bool Physics::Raycast(World& world, const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    auto* p = world.Get<PhysicsSystem>();
    // A world without a physics system answers as if it were empty: no hit here, an empty list
    // from RaycastAll and 0 from LayersVersion.
    return p && p->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    auto* p = world.Get<PhysicsSystem>();
    return p ? p->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

uint64_t Physics::LayersVersion(World& world, uint32_t layerMask) {
    auto* p = world.Get<PhysicsSystem>();
    return p ? p->physicsWorld().LayersVersion(layerMask) : 0;
}

}  // namespace engine
