/*
 * Wraps a Bullet world behind stable body and collider ids and turns its contacts into enter, stay
 * and exit events. A body holds its Bullet rigid object and lists its collider records, which own
 * the shapes Bullet points at, so a body leaves the Bullet world before such a shape is freed.
 * Step places triggers, runs one Bullet tick in which PreTick applies gravity, forces and drag,
 * copies poses back, and lets CollectPairs compare the contacts with mPairs. The resulting events
 * wait in mEvents until TakeEvents. Ray, sweep and overlap queries read the same world and map
 * Bullet objects back to ids.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <fmt/format.h>
#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/trigger_overlap.h"

namespace engine::physics {

namespace {

// A solid pair counts as touching up to this gap (Bullet keeps points a little apart too).
constexpr float kContactSlop = 0.01f;
// Caps ray length in metres, so that an INFINITY distance still gives Bullet a finite end point.
constexpr float kLongestRay = 1.0e5f;

// Decides whether two Bullet objects may form a pair. Objects of one body never meet, nor do two
// static bodies. With a trigger involved one non-static body is enough, so a kinematic body meets
// a static trigger; two solids need a dynamic body, so a kinematic body and a static wall make no
// pair.
bool Meets(const WorldSettings& s, const btCollisionObject* o0, const btCollisionObject* o1) {
    Body* b0 = OwnerBody(o0);
    Body* b1 = OwnerBody(o1);
    if (!b0 || !b1 || b0 == b1) return false;
    if (!s.LayersMeet(b0->layer(), b1->layer())) return false;
    const bool s0 = b0->kind() == BodyKind::Static, s1 = b1->kind() == BodyKind::Static;
    if (s0 && s1) return false;
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) return true;  // a trigger and a mover
    return b0->kind() == BodyKind::Dynamic || b1->kind() == BodyKind::Dynamic;
}

// Bullet asks this when two bounding boxes begin to overlap, not again while the pair lasts.
// Whatever changes an answer of Meets (layer, kind, layer matrix) must therefore take the body out
// of the world and add it again.
struct PairFilter : btOverlapFilterCallback {
    const WorldSettings* settings = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return Meets(*settings, static_cast<btCollisionObject*>(p0->m_clientObject),
                     static_cast<btCollisionObject*>(p1->m_clientObject));
    }
};

}  // namespace

// Finds the material behind one side of a contact. A trigger object stands for a single collider
// and ignores childIndex; a rigid object may carry several, so SolidAt picks by child. Null means
// an untagged object or no solid at that index.
const MaterialValues* MaterialAt(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kTagTrigger)
        return &static_cast<ColliderRec*>(o->getUserPointer())->desc.material;
    if (o->getUserIndex() != kTagRigid) return nullptr;
    ColliderRec* rec = static_cast<Body*>(o->getUserPointer())->SolidAt(childIndex);
    return rec ? &rec->desc.material : nullptr;
}

// Writes both halves of the matrix, because LayersMeet reads just one: (3, 8, false) clears bit 8
// of collide[3] and bit 3 of collide[8]. Layers outside 0..31 are ignored, since shifting by them
// would be undefined.
void WorldSettings::SetLayerCollision(int a, int b, bool meet) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (meet) {
        collide[size_t(a)] |= 1u << b;
        collide[size_t(b)] |= 1u << a;
    } else {
        collide[size_t(a)] &= ~(1u << b);
        collide[size_t(b)] &= ~(1u << a);
    }
}

bool WorldSettings::LayersMeet(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collide[size_t(a)] >> b) & 1u;
}

// Member order matters: the world is built from the four members above it and is destroyed before
// them, as C++ destroys members in reverse.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    TriggerDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
};

// Bridges Bullet's plain function pointer to the member function; the user info is the `this`
// passed to setInternalTickCallback.
struct WorldCallbacks {
    static void PreTick(btDynamicsWorld* w, btScalar dt) {
        static_cast<PhysicsWorld*>(w->getWorldUserInfo())->PreTick(dt);
    }
};

PhysicsWorld::PhysicsWorld(Log* log, WorldSettings settings)
    : mLog(log), mSettings(settings), mImpl(std::make_unique<Impl>()) {
    // Process-wide Bullet hooks; stateless, so every world may set them.
    gContactAddedCallback = &ContactAdded;
    gDeactivationTime = 0.4f;  // a body sleeps after 0.4 s below its thresholds

    btDiscreteDynamicsWorld& w = mImpl->world;
    // The filter points at mSettings itself, not at a copy, so later edits of the layer matrix
    // reach it.
    mImpl->filter.settings = &mSettings;
    w.getPairCache()->setOverlapFilterCallback(&mImpl->filter);
    w.setGravity(btVector3(0, 0, 0));  // gravity is part of our own velocity update
    w.setInternalTickCallback(&WorldCallbacks::PreTick, this, /*isPreTick*/ true);
    // Bullet now refreshes the boxes of active objects only, which is why SetPose updates the box
    // of what it moves.
    w.setForceUpdateAllAabbs(false);
    w.setApplySpeculativeContactRestitution(true);  // CCD would otherwise kill bounces
    w.getSolverInfo().m_numIterations = std::max(1, mSettings.solverIterations);
    // Warm-started impulses on the stale points of a rolling ball feed it energy: a ball with
    // angular drag then never comes to rest. Cold starts cost a little stacking stiffness.
    w.getSolverInfo().m_solverMode &= ~SOLVER_USE_WARMSTARTING;
}

// Bodies leave the Bullet world while mImpl is still alive, and the collider records go last
// because the rigid objects refer to shapes those records own.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, b] : mBodies) b->RemoveFromWorld();
    mBodies.clear();
    mBodyOrder.clear();
    mColliders.clear();
}

// Two results compare only under the same mask. With layers 0 and 3 at 5 and 7, mask 0b1001 gives
// 12, and one more change on either layer gives 13.
uint64_t PhysicsWorld::LayersVersion(uint32_t layerMask) const {
    uint64_t sum = 0;  // each counter only grows, so the sum changes whenever one does
    for (size_t l = 0; l < 32; ++l)
        if ((layerMask >> l) & 1u) sum += mLayerVersions[l];
    return sum;
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const {
    return &mImpl->world;
}

// A touching pair that the new rule forbids gets its exit from the next step's CollectPairs, since
// no manifold stamps it any more.
void PhysicsWorld::SetLayerCollision(int a, int b, bool meet) {
    mSettings.SetLayerCollision(a, b, meet);
    // Cached pairs and masks keep the old rule until the proxies are refreshed.
    for (auto& [id, body] : mBodies) {
        body->RemoveFromWorld();
        body->AddToWorld();
    }
}

// ---- bodies -------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(BodyKind kind, const Vector3& position, const Quaternion& rotation,
                                int layer) {
    // Bad input is replaced rather than refused: a non-finite position becomes the origin, a
    // non-finite rotation the identity, and layer 40 becomes 31. The returned id is thus a real
    // body in each case.
    auto b = std::make_unique<Body>();
    b->mWorld = this;
    b->mId = mNextBody++;
    b->mKind = kind;
    b->mLayer = std::clamp(layer, 0, 31);
    b->mPose.origin = Finite(position) ? position : Vector3(0);
    b->mPose.rotation = Finite(rotation) ? glm::normalize(rotation) : Quaternion(1, 0, 0, 0);
    Body* raw = b.get();
    mBodies[raw->mId] = std::move(b);
    // Appending growing ids keeps this list sorted by id, which fixes the order in which PreTick
    // and Step visit bodies.
    mBodyOrder.push_back(raw);  // ids only grow
    raw->Rebuild();
    return raw->mId;
}

Body* PhysicsWorld::GetBody(BodyId id) const {
    auto it = mBodies.find(id);
    return it == mBodies.end() ? nullptr : it->second.get();
}

// Exits are queued while the colliders are still listed. The Bullet objects then leave the world
// before the records and the body they point at are freed.
void PhysicsWorld::DestroyBody(BodyId id) {
    Body* b = GetBody(id);
    if (!b) return;
    for (auto* c : b->mColliders) EmitExitsFor(c->id);
    b->RemoveFromWorld();
    for (auto* c : b->mColliders) mColliders.erase(c->id);
    mBodyOrder.erase(std::find(mBodyOrder.begin(), mBodyOrder.end(), b));
    mBodies.erase(id);
}

void PhysicsWorld::SetKind(BodyId id, BodyKind kind) {
    Body* b = GetBody(id);
    if (!b || b->mKind == kind) return;
    b->mKind = kind;
    b->Rebuild();
}

// Unlike CreateBody, a layer outside 0..31 is ignored, not clamped. The body leaves and re-enters
// the world so that its pairs are filtered again under the new layer.
void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Body* b = GetBody(id);
    if (!b || layer < 0 || layer > 31 || b->mLayer == layer) return;
    b->RemoveFromWorld();
    b->mLayer = layer;
    b->AddToWorld();
}

void PhysicsWorld::SetPose(BodyId id, const Vector3& position, const Quaternion& rotation, bool teleport) {
    Body* b = GetBody(id);
    if (!b || !Finite(position) || !Finite(rotation)) return;
    Quaternion q = glm::normalize(rotation);
    // A teleport goes on even when the pose is unchanged: a kinematic body still needs its
    // interpolation transform reset, or it would keep the velocity of an earlier move.
    if (b->mPose.origin == position && b->mPose.rotation == q && !teleport) return;
    // A moved static collider wakes what it left and what it now meets, nothing else.
    btVector3 oldLo(0, 0, 0), oldHi(0, 0, 0);
    const bool wake = b->mKind == BodyKind::Static && b->mRigid && b->mInWorld;
    // The old box must be read before the transform changes below; it is merged with the new one
    // at the end.
    if (wake) b->mRigid->getCollisionShape()->getAabb(b->mRigid->getWorldTransform(), oldLo, oldHi);
    b->mPose.origin = position;
    b->mPose.rotation = q;
    LayerChanged(b->mLayer);
    // Bullet's transform sits at the centre of mass, not at the body's own origin, so the pose is
    // converted before it is handed over.
    Body::Frame rf = b->RigidFrame();
    btTransform t(ToBt(rf.rotation), ToBt(rf.origin));
    btRigidBody* rb = b->mRigid.get();
    if (rb) {
        rb->setWorldTransform(t);
        // A kinematic body gets its velocity from the motion over the next step; the rest jump.
        if (b->mKind != BodyKind::Kinematic || teleport) rb->setInterpolationWorldTransform(t);
        // A sleeping body would otherwise hang at its new place without falling.
        if (b->mKind == BodyKind::Dynamic) {
            rb->activate(true);
        }
        if (b->mInWorld) mImpl->world.updateSingleAabb(rb);
    }
    b->PlaceTriggers();
    // Triggers are separate Bullet objects with their own boxes, so queries see them at the new
    // pose at once instead of after the next step.
    for (auto* c : b->mColliders)
        if (c->triggerObject && c->inWorld) mImpl->world.updateSingleAabb(c->triggerObject.get());
    if (wake) {
        btVector3 lo, hi;
        rb->getCollisionShape()->getAabb(rb->getWorldTransform(), lo, hi);
        // Merges both boxes for a single query: a platform whose box goes from x 0..1 to 5..6 is
        // searched over 0..6.
        lo.setMin(oldLo);
        hi.setMax(oldHi);
        WakeAround(lo, hi);
    }
}

// Visits what the broadphase finds in the box and wakes sleeping dynamic bodies through their
// rigid object; trigger objects are passed over. It goes by bounding boxes, so a body that is near
// but not touching may wake too.
void PhysicsWorld::WakeAround(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            Body* b = OwnerBody(o);
            if (b && b->kind() == BodyKind::Dynamic && o->getUserIndex() == kTagRigid && !o->isActive())
                b->WakeUp();
            // Returning true keeps the search going after a match.
            return true;
        }
    } waker;
    // Resting bodies may keep a small gap to what supports them, so the box grows by the same gap
    // that counts as touching.
    btVector3 pad(kContactSlop, kContactSlop, kContactSlop);
    mImpl->broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// ---- colliders ----------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ShapeDesc& shape) {
    Body* b = GetBody(bodyId);
    if (!b) return 0;
    auto rec = std::make_unique<ColliderRec>();
    rec->desc = shape;
    std::string why;
    // The shape is built before an id is taken or anything is stored, so a refusal leaves the body
    // and the id counter as they were and returns 0.
    if (!BuildShape(*rec, why)) {
        if (mLog) mLog->Errorf("physics: collider refused: {}", why);
        return 0;
    }
    rec->id = mNextCollider++;
    rec->body = b;
    ColliderRec* raw = rec.get();
    mColliders[raw->id] = std::move(rec);
    b->mColliders.push_back(raw);
    // Must come after the record is in the body's list, as Rebuild works from the body and is
    // given no collider.
    b->Rebuild();
    return raw->id;
}

bool PhysicsWorld::UpdateCollider(ColliderId id, const ShapeDesc& shape) {
    auto it = mColliders.find(id);
    if (it == mColliders.end()) return false;
    ColliderRec& rec = *it->second;
    // A scratch record takes the new shape first. If building fails, the live collider keeps its
    // old shape and stays in the simulation.
    ColliderRec fresh;
    fresh.desc = shape;
    std::string why;
    if (!BuildShape(fresh, why)) {
        if (mLog) mLog->Errorf("physics: collider change refused: {}", why);
        return false;
    }
    Body* b = rec.body;
    // When the trigger flag stays the same, known pairs survive the change, and the next step
    // finds out whether they still touch.
    if (rec.desc.isTrigger != shape.isTrigger) EmitExitsFor(id);  // a different kind of pair now
    b->RemoveFromWorld();  // the Bullet bodies still point at the old shape
    b->mRigid.reset();
    b->mCompound.reset();
    if (rec.triggerObject) rec.triggerObject->setCollisionShape(nullptr);
    // The record is refilled in place, so the id, the pointers in the body's list and the pointer
    // from ColliderShape stay valid.
    rec.desc = shape;
    rec.shape = std::move(fresh.shape);
    rec.parts = std::move(fresh.parts);
    rec.meshStorage = std::move(fresh.meshStorage);
    rec.volume = fresh.volume;
    b->Rebuild();
    return true;
}

// Exits are queued first, then each reference to the record or its shape is dropped, and only then
// is the record freed. Rebuild makes the Bullet objects again from the colliders that remain.
void PhysicsWorld::RemoveCollider(ColliderId id) {
    auto it = mColliders.find(id);
    if (it == mColliders.end()) return;
    EmitExitsFor(id);
    Body* b = it->second->body;
    b->RemoveFromWorld();
    b->mColliders.erase(std::remove(b->mColliders.begin(), b->mColliders.end(), it->second.get()),
                        b->mColliders.end());
    b->mRigid.reset();  // it may still point at the shape we free now
    b->mCompound.reset();
    b->mChildren.clear();
    mColliders.erase(it);
    b->Rebuild();
}

BodyId PhysicsWorld::BodyOf(ColliderId id) const {
    auto it = mColliders.find(id);
    return it == mColliders.end() ? 0 : it->second->body->id();
}

// The pointer refers to the live record: UpdateCollider changes what it shows, and RemoveCollider
// or DestroyBody ends its life.
const ShapeDesc* PhysicsWorld::ColliderShape(ColliderId id) const {
    auto it = mColliders.find(id);
    return it == mColliders.end() ? nullptr : &it->second->desc;
}

// Turns a Bullet object and child index into a collider id, with the same tag rules as MaterialAt;
// 0 means no collider of ours, and callers skip or reject it.
ColliderId PhysicsWorld::ColliderAt(const btCollisionObject* obj, int childIndex) const {
    if (!obj) return 0;
    if (obj->getUserIndex() == kTagTrigger) return static_cast<ColliderRec*>(obj->getUserPointer())->id;
    if (obj->getUserIndex() != kTagRigid) return 0;
    ColliderRec* rec = static_cast<Body*>(obj->getUserPointer())->SolidAt(childIndex);
    return rec ? rec->id : 0;
}

// ---- simulation ---------------------------------------------------------------------------------

void PhysicsWorld::PreTick(float dt) {
    const btVector3 g = ToBt(mSettings.gravity);
    for (Body* b : mBodyOrder) {
        if (b->mKind != BodyKind::Dynamic || !b->mRigid || !b->mInWorld) continue;
        btRigidBody& rb = *b->mRigid;
        // Forces given to a sleeping body are dropped here, not saved up for when it wakes.
        if (!rb.isActive()) {
            b->mForce = b->mAccel = b->mTorque = b->mAngAccel = Vector3(0);
            b->mPreSolveVel = b->mPreSolveAngVel = Vector3(0);
            continue;
        }
        // Acceleration and gravity ignore mass, while force is multiplied by the inverse mass.
        // From rest with gravity -9.81 and dt 0.02, v becomes -0.1962.
        btVector3 v = rb.getLinearVelocity() + ((b->useGravity ? g : btVector3(0, 0, 0)) + ToBt(b->mAccel) +
                                                ToBt(b->mForce) * rb.getInvMass()) *
                                                   dt;
        btVector3 w = rb.getAngularVelocity() +
                      (rb.getInvInertiaTensorWorld() * ToBt(b->mTorque) + ToBt(b->mAngAccel)) * dt;
        // Drag acts after the acceleration: drag 0.5 at dt 0.02 scales v by 0.99. The floor at 0
        // stops a large drag from reversing the motion; drag 60 would otherwise give a factor of
        // -0.2.
        v *= std::max(0.0f, 1.0f - b->drag * dt);
        w *= std::max(0.0f, 1.0f - b->angularDrag * dt);
        const float m = b->maxAngularVelocity;
        // Scales the spin down without turning its axis: a length of 10 with a limit of 7 is
        // multiplied by 0.7. A negative limit means no cap.
        if (m >= 0 && w.length2() > m * m) w *= m / w.length();
        // One non-finite component discards the whole update, and the body keeps its previous
        // velocities.
        if (Finite(FromBt(v)) && Finite(FromBt(w))) {
            rb.setLinearVelocity(v);
            rb.setAngularVelocity(w);
        }
        rb.clearForces();  // the solver must not integrate anything again
        b->mForce = b->mAccel = b->mTorque = b->mAngAccel = Vector3(0);
        // Read back from the body, so it holds what the solver starts from even if the update was
        // discarded. CollectPairs needs it for approach speeds, since by then the solver has
        // changed the real velocities.
        b->mPreSolveVel = FromBt(rb.getLinearVelocity());
        b->mPreSolveAngVel = FromBt(rb.getAngularVelocity());
    }
}

void PhysicsWorld::Step(float dt) {
    // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (Body* b : mBodyOrder)
        if (b->mKind != BodyKind::Static) b->PlaceTriggers();
    // With zero substeps Bullet runs exactly one tick of length dt and leaves no remainder for
    // later; PreTick is called inside it.
    mImpl->world.stepSimulation(dt, 0, dt);
    for (Body* b : mBodyOrder) {
        if (b->mKind != BodyKind::Dynamic || !b->mRigid || !b->mInWorld) continue;
        // Example without rotation: a centre of mass at local (0, 1, 0) and a rigid origin at (0,
        // 5, 0) put the body's origin at (0, 4, 0).
        const btTransform& t = b->mRigid->getWorldTransform();
        // Body frame = rigid frame * inverse(centre-of-mass frame).
        Quaternion r = FromBt(t.getRotation()) * glm::inverse(b->mComLocal.rotation);
        const Body::Frame before = b->mPose;
        b->mPose.rotation = glm::normalize(r);
        b->mPose.origin = FromBt(t.getOrigin()) - b->mPose.rotation * b->mComLocal.origin;
        // A body at rest must not bump its layer, or LayersVersion would change each step and
        // callers could never keep a cached ray.
        if (b->mPose.origin != before.origin || b->mPose.rotation != before.rotation) LayerChanged(b->mLayer);
    }
    // Counted before collecting, so this step's stamp differs from the one the known pairs carry
    // from the last step.
    ++mStepCount;
    CollectPairs();
}

// Bullet reports contacts per pair of objects, while events go out per pair of colliders, so each
// manifold is split by child index. mPairs is kept sorted by key for the binary search and for the
// event order.
void PhysicsWorld::CollectPairs() {
    // Mark and sweep over the known pairs: touching ones are stamped with this step; the rest
    // exit. Pairs of two sleepers keep their (stale) manifold and so stay, quietly.
    const uint32_t stamp = uint32_t(mStepCount);
    btDispatcher* disp = mImpl->world.getDispatcher();
    const int n = disp->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = disp->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;  // bounding boxes overlap, nothing touches
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Body* b0 = OwnerBody(o0);
        Body* b1 = OwnerBody(o1);
        if (!b0 || !b1) continue;
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Triggers need real contact, solids may be slightly apart: points 0.006 apart count for
        // two solids but not for a trigger.
        const float touch = trigger ? 0.0f : kContactSlop;
        const bool awake = b0->IsAwake() || b1->IsAwake();
        // Remembers the last collider pair so that further points of it skip the search. Ids start
        // above 0, so the first point never matches by accident.
        ColliderId last0 = 0, last1 = 0;
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            if (cp.getDistance() > touch) continue;
            ColliderId c0 = ColliderAt(o0, cp.m_index0);
            ColliderId c1 = ColliderAt(o1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1 || (c0 == last0 && c1 == last1)) continue;
            last0 = c0;
            last1 = c1;
            // Bullet's object order is arbitrary, but a key has the lower id first: c0 = 9 and c1
            // = 4 give key (4, 9) with swapped set.
            const bool swapped = c0 > c1;
            const PairKey key = swapped ? PairKey(c1, c0) : PairKey(c0, c1);
            auto it = std::lower_bound(mPairs.begin(), mPairs.end(), key,
                                       [](const PairState& st, const PairKey& k) { return st.key < k; });
            if (it != mPairs.end() && it->key == key) {
                // The first sighting in a step overwrites the old awake flag; later sightings can
                // only raise it, so one awake manifold is enough for a stay event.
                if (it->stamp != stamp) {
                    it->stamp = stamp;
                    it->awake = awake;
                }
                it->awake |= awake;
                continue;
            }
            // A new pair: its points (normal from the key's second towards its first) and the
            // approach velocity from before the solver.
            PairState& st = *mPairs.insert(it, PairState{});
            st.key = key;
            st.trigger = trigger;
            st.stamp = stamp;
            st.awake = awake;
            st.fresh = true;
            if (trigger) continue;
            // Velocity of the body at a point: linear part plus spin crossed with the arm from the
            // centre of mass. Dynamic bodies use the values saved by PreTick, because the solver
            // has already removed the approach speed from the current ones.
            auto vel = [](const Body* b, const Vector3& at) {
                if (b->kind() == BodyKind::Dynamic)
                    return b->mPreSolveVel + glm::cross(b->mPreSolveAngVel, at - b->worldCenterOfMass());
                if (b->kind() == BodyKind::Kinematic)
                    return b->velocity() + glm::cross(b->angularVelocity(), at - b->worldCenterOfMass());
                return Vector3(0);
            };
            // Starts at p because an earlier point that qualified would already have created the
            // pair. Point p itself passes the test, so points is never empty when points[0] is
            // read below.
            for (int q = p; q < np; ++q) {
                const btManifoldPoint& pt = m->getContactPoint(q);
                if (pt.getDistance() > touch || ColliderAt(o0, pt.m_index0) != c0 ||
                    ColliderAt(o1, pt.m_index1) != c1)
                    continue;
                ContactPointData d;
                // Halfway between the two surfaces, so neither side is favoured when they overlap
                // or stand apart.
                d.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                Vector3 nrm = FromBt(pt.m_normalWorldOnB);  // from o1 towards o0
                d.normal = swapped ? -nrm : nrm;
                d.separation = pt.getDistance();
                st.points.push_back(d);
            }
            Vector3 v0 = vel(b0, st.points[0].point), v1 = vel(b1, st.points[0].point);
            // The key's second minus its first. If c0 = 9 moves at (2, 0, 0) and c1 = 4 stands
            // still, the key is (4, 9) and v0 - v1 gives (2, 0, 0).
            st.relVel = swapped ? v0 - v1 : v1 - v0;
        }
    }

    // Exits first (pairs gone), then enters and stays, each in id order.
    std::erase_if(mPairs, [&](const PairState& st) {
        if (st.stamp == stamp) return false;
        PushExit(st);
        return true;
    });
    for (PairState& st : mPairs) {
        PairEvent ev;
        ev.a = st.key.first;
        ev.b = st.key.second;
        // The contact points go out with the enter event and are not kept. A solid pair that
        // merely goes on touching produces no event.
        if (st.fresh) {
            st.fresh = false;
            ev.type = st.trigger ? PairEventType::TriggerEnter : PairEventType::CollisionEnter;
            ev.points = std::move(st.points);
            st.points.clear();
            ev.relativeVelocity = st.relVel;
            mEvents.push_back(std::move(ev));
        } else if (st.trigger && st.awake) {
            // Two sleepers keep a stale manifold; classic engines stay quiet then.
            ev.type = PairEventType::TriggerStay;
            mEvents.push_back(std::move(ev));
        }
    }
}

// An exit carries ids and no points, so it can still be read after one of the colliders has been
// removed.
void PhysicsWorld::PushExit(const PairState& st) {
    PairEvent ev;
    ev.type = st.trigger ? PairEventType::TriggerExit : PairEventType::CollisionExit;
    ev.a = st.key.first;
    ev.b = st.key.second;
    mEvents.push_back(std::move(ev));
}

// Erasing the pairs here also keeps the next CollectPairs from sending a second exit for them.
void PhysicsWorld::EmitExitsFor(ColliderId id) {
    std::erase_if(mPairs, [&](const PairState& st) {
        if (st.key.first != id && st.key.second != id) return false;
        PushExit(st);
        return true;
    });
}

// Hands over the queued events and leaves the queue empty. The caller owns the result and may give
// its buffer back through RecycleEvents once the events are handled.
std::vector<PairEvent> PhysicsWorld::TakeEvents() {
    std::vector<PairEvent> out;
    out.swap(mEvents);
    mEvents.swap(mSpareEvents);  // a buffer handed back keeps its room: no allocation per step
    return out;
}

void PhysicsWorld::RecycleEvents(std::vector<PairEvent>&& used) {
    used.clear();
    // Keeps the roomier buffer: a returned one with room for 64 replaces a spare of 16, while a
    // smaller one is simply freed.
    if (used.capacity() > mSpareEvents.capacity()) mSpareEvents = std::move(used);
}

// ---- queries ------------------------------------------------------------------------------------

namespace {

// Gathers ray hits in one of two modes: the nearest alone, held in hits[0], or each hit Bullet
// reports when `all` is set. Filtering by mask, trigger setting and missing solids happens per
// object, before any shape is tested.
struct RayCollector : btCollisionWorld::RayResultCallback {
    uint32_t mask = 0;
    bool triggers = true;
    bool all = false;
    struct Hit {
        const btCollisionObject* obj;
        int child;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Body* b = OwnerBody(o);
        if (!b) return false;
        if (o->getUserIndex() == kTagRigid && b->SolidAt(0) == nullptr) return false;  // no solid collider
        if (!triggers && !o->hasContactResponse()) return false;
        return (mask >> b->layer()) & 1u;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The child index is -1 when Bullet gives no shape info; ColliderAt resolves it after the
        // cast.
        Hit h{r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
              r.m_hitFraction,
              normalInWorldSpace ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal};
        m_collisionObject = r.m_collisionObject;
        // Returning the unchanged fraction leaves the ray at full length, so colliders behind this
        // hit are still found.
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        if (hits.empty())
            hits.push_back(h);
        else
            hits[0] = h;
        // Shortens the ray to this hit, so whatever is reported afterwards is nearer and may
        // replace hits[0].
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

}  // namespace

// Prepares a ray or refuses it: directions shorter than about 1e-6, non-finite ones, and distances
// that are NaN, zero or negative fail. Direction (0, 0, 5) with INFINITY gives dir (0, 0, 1) and
// len 100000.
static bool RaySetup(const Vector3& direction, float maxDistance, Vector3& dir, float& len) {
    if (!Finite(direction) || glm::dot(direction, direction) < 1e-12f) return false;
    if (std::isnan(maxDistance) || maxDistance <= 0) return false;
    dir = glm::normalize(direction);
    len = std::min(maxDistance, kLongestRay);
    return true;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHitData& hit) {
    Vector3 dir;
    float len;
    if (!Finite(origin) || !RaySetup(direction, maxDistance, dir, len)) return false;
    RayCollector cb;
    cb.mask = layerMask;
    cb.triggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && mSettings.queriesHitTriggers);
    // Triangles seen from behind are skipped, so a ray that starts inside a mesh passes out
    // through it.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    mImpl->world.rayTest(from, to, cb);
    // On a miss the caller's hit is left untouched.
    if (cb.hits.empty()) return false;
    auto& h = cb.hits[0];
    // Bullet measures hits as a fraction of the cast: 0.25 of a 40 m ray is 10 m.
    hit.distance = h.fraction * len;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(h.normal));
    hit.collider = ColliderAt(h.obj, h.child);
    hit.body = OwnerBody(h.obj)->id();
    return hit.collider != 0;
}

std::vector<RaycastHitData> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                     float maxDistance, uint32_t layerMask,
                                                     QueryTriggerInteraction triggers) {
    std::vector<RaycastHitData> out;
    Vector3 dir;
    float len;
    if (!Finite(origin) || !RaySetup(direction, maxDistance, dir, len)) return out;
    RayCollector cb;
    cb.mask = layerMask;
    cb.all = true;
    cb.triggers = triggers == QueryTriggerInteraction::Collide ||
                  (triggers == QueryTriggerInteraction::UseGlobal && mSettings.queriesHitTriggers);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    mImpl->world.rayTest(ToBt(origin), ToBt(origin + dir * len), cb);
    // A mesh struck at 3 m and again at 7 m gives one entry, at 3 m.
    std::map<ColliderId, RaycastHitData> best;  // one hit per collider, the nearest
    for (auto& h : cb.hits) {
        RaycastHitData d;
        d.distance = h.fraction * len;
        d.point = origin + dir * d.distance;
        d.normal = glm::normalize(FromBt(h.normal));
        d.collider = ColliderAt(h.obj, h.child);
        d.body = OwnerBody(h.obj)->id();
        if (!d.collider) continue;
        auto it = best.find(d.collider);
        if (it == best.end() || d.distance < it->second.distance) best[d.collider] = d;
    }
    for (auto& [id, d] : best) out.push_back(d);
    // The map yields hits in id order and the sort is stable, so equal distances come out by
    // ascending id on each run.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return out;
}

namespace {

// Keeps the first surface that opposes a sweep. The caster's own body and triggers do not block,
// and layers decide the rest; static bodies count here although Meets would reject a pair of
// statics.
struct SweepCollector : btCollisionWorld::ClosestConvexResultCallback {
    const WorldSettings* settings = nullptr;
    int layer = 0;
    BodyId self = 0;
    btVector3 dir;
    SweepCollector(const btVector3& a, const btVector3& b)
        : ClosestConvexResultCallback(a, b), dir((b - a).normalized()) {}
    // Along dir (1, 0, 0) a floor with normal (0, 1, 0) gives a dot of 0 and is ignored, so
    // sliding over it works; along (0, -1, 0) the dot is -1 and the floor stops the sweep.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface we touch at the start but move away from (or along) does not stop us.
        if (n.dot(dir) >= -1e-4f) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Body* b = OwnerBody(o);
        if (!b || b->id() == self || !o->hasContactResponse()) return false;
        return settings->LayersMeet(layer, b->layer());
    }
};

// Keeps the deepest overlap and the push that undoes it. Distances of 0.002, -0.03 and -0.01 leave
// deepest at -0.03 and a push of 0.03 along the normal; gaps never count, because deepest starts
// at 0.
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
    const WorldSettings* settings = nullptr;
    const btCollisionObject* me = nullptr;
    int layer = 0;
    BodyId self = 0;
    btVector3 push{0, 0, 0};
    float deepest = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Body* b = OwnerBody(o);
        if (!b || b->id() == self || !o->hasContactResponse()) return false;
        return settings->LayersMeet(layer, b->layer());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // Bullet's normal points from its second object towards its first, and the probe may
            // be either one. Flipping it makes the push lead out of the obstacle.
            btVector3 n = w0->getCollisionObject() == me ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push = n * -d;
        }
        return 0;
    }
};

}  // namespace

PhysicsWorld::SweepHit PhysicsWorld::SweepCapsule(float radius, float height, const Vector3& from,
                                                  const Vector3& to, const Quaternion& rotation, int layer,
                                                  BodyId self) {
    SweepHit out;
    if (!Finite(from) || !Finite(to) || !(radius > 0)) return out;
    // Moves under 1e-7 m are reported as no hit, since SweepCollector divides by the length of the
    // path.
    if (glm::dot(to - from, to - from) < 1e-14f) return out;
    // Bullet's capsule height leaves out the round ends: total height 2 with radius 0.5 passes 1.
    // A height below two radii gives 0, which is a sphere.
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
    btVector3 a = ToBt(from), b = ToBt(to);
    SweepCollector cb(a, b);
    cb.settings = &mSettings;
    cb.layer = layer;
    cb.self = self;
    btQuaternion q = ToBt(rotation);
    mImpl->world.convexSweepTest(&capsule, btTransform(q, a), btTransform(q, b), cb, 0.0f);
    if (!cb.hasHit()) return out;
    out.hit = true;
    // A share of the way from `from` to `to`, not a distance.
    out.fraction = cb.m_closestHitFraction;
    out.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    out.point = FromBt(cb.m_hitPointWorld);
    if (Body* hb = OwnerBody(cb.m_hitCollisionObject)) out.body = hb->id();
    return out;
}

// Returns the offset that moves the capsule out of its deepest contact, or zero when nothing
// overlaps. Other contacts are not added in, so a wedged capsule may still overlap after one push.
Vector3 PhysicsWorld::CapsulePenetration(BodyId self, float radius, float height, const Vector3& at,
                                         const Quaternion& rotation, int layer) {
    if (!Finite(at) || !(radius > 0)) return Vector3(0);
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2 * radius));
    // A temporary object that is never added to the world; contactTest only queries, so no pair or
    // event comes of it.
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(ToBt(rotation), ToBt(at)));
    PenetrationCollector cb;
    cb.settings = &mSettings;
    cb.me = &probe;
    cb.layer = layer;
    cb.self = self;
    mImpl->world.contactTest(&probe, cb);
    return FromBt(cb.push);
}

}  // namespace engine::physics
