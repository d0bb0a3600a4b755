// Body: one Bullet rigid body for the solid colliders (compound when needed) plus one Bullet
// object per trigger collider, all following the body's pose.
#include <algorithm>

#include "engine/physics/physics_internal.h"

namespace engine::physics {

namespace {

btTransform ToBtFrame(const Vector3& o, const Quaternion& r) {
    return btTransform(ToBt(r), ToBt(o));
}

}  // namespace

// Bullet keeps a rigid body's origin at its centre of mass, so the body's pose is composed with
// mComLocal. An unrotated pose at (0, 5, 0) with a local centre of (0, 1, 0) gives (0, 6, 0).
Body::Frame Body::RigidFrame() const {
    Frame f;
    f.origin = mPose.origin + mPose.rotation * mComLocal.origin;
    f.rotation = mPose.rotation * mComLocal.rotation;
    return f;
}

Vector3 Body::position() const {
    return mPose.origin;
}
Quaternion Body::rotation() const {
    return mPose.rotation;
}

Vector3 Body::worldCenterOfMass() const {
    return RigidFrame().origin;
}

// Writing the test as !(kg > 0) also rejects NaN. The mass is stored for every kind of body, but
// it reaches Bullet only while the body is dynamic.
void Body::SetMass(float kg) {
    if (!(kg > 0) || !std::isfinite(kg)) return;
    mMass = kg;
    if (mKind == BodyKind::Dynamic && mRigid) UpdateMassProps();
}

// Each threshold is checked separately, so a bad value leaves the old one in force without
// blocking the other. Rebuild applies the stored pair to the new Bullet body.
void Body::SetSleepThresholds(float linear, float angular) {
    if (std::isfinite(linear) && linear >= 0) mSleepLinear = linear;
    if (std::isfinite(angular) && angular >= 0) mSleepAngular = angular;
    if (mRigid) mRigid->setSleepingThresholds(mSleepLinear, mSleepAngular);
}

void Body::SetCollisionDetection(CollisionDetectionMode mode) {
    mCcdMode = mode;
    ApplyCcd();
}

// Static bodies report zero, while kinematic ones report the velocity held by their Bullet body.
Vector3 Body::velocity() const {
    if (!mRigid || mKind == BodyKind::Static) return Vector3(0);
    return FromBt(mRigid->getLinearVelocity());
}

Vector3 Body::angularVelocity() const {
    if (!mRigid || mKind == BodyKind::Static) return Vector3(0);
    return FromBt(mRigid->getAngularVelocity());
}

void Body::Activate() {
    if (mRigid && mKind == BodyKind::Dynamic) mRigid->activate(true);
}

void Body::SetVelocity(const Vector3& v) {
    if (mKind != BodyKind::Dynamic || !mRigid || !Finite(v)) return;
    Activate();  // a velocity set on a sleeper would be zeroed after the next step
    mRigid->setLinearVelocity(ToBt(v));
}

void Body::SetAngularVelocity(const Vector3& w) {
    if (mKind != BodyKind::Dynamic || !mRigid || !Finite(w)) return;
    Activate();
    mRigid->setAngularVelocity(ToBt(w));
}

// Force and Acceleration only add to running sums, which Sleep clears, while Impulse and
// VelocityChange alter the velocity at once. An impulse of 10 on a 2 kg body adds 5 to its speed;
// a velocity change of 10 adds 10.
void Body::AddForce(const Vector3& f, ForceMode mode) {
    if (mKind != BodyKind::Dynamic || !mRigid || !Finite(f)) return;
    // A zero force returns before Activate, so calling this every frame with nothing to apply
    // doesn't keep a body awake.
    if (f == Vector3(0)) return;
    Activate();
    switch (mode) {
        case ForceMode::Force:
            mForce += f;
            break;
        case ForceMode::Acceleration:
            mAccel += f;
            break;
        case ForceMode::Impulse:
            mRigid->setLinearVelocity(mRigid->getLinearVelocity() + ToBt(f) * mRigid->getInvMass());
            break;
        case ForceMode::VelocityChange:
            mRigid->setLinearVelocity(mRigid->getLinearVelocity() + ToBt(f));
            break;
    }
}

void Body::AddTorque(const Vector3& t, ForceMode mode) {
    if (mKind != BodyKind::Dynamic || !mRigid || !Finite(t)) return;
    if (t == Vector3(0)) return;
    Activate();
    switch (mode) {
        case ForceMode::Force:
            mTorque += t;
            break;
        case ForceMode::Acceleration:
            mAngAccel += t;
            break;
        case ForceMode::Impulse:
            // The world-space inverse inertia is needed because the torque is given in world axes.
            mRigid->setAngularVelocity(mRigid->getAngularVelocity() +
                                       mRigid->getInvInertiaTensorWorld() * ToBt(t));
            break;
        case ForceMode::VelocityChange:
            mRigid->setAngularVelocity(mRigid->getAngularVelocity() + ToBt(t));
            break;
    }
}

// Both inputs are checked first, so a bad point can't leave the force applied without its torque.
// The lever arm starts at the centre of mass, not at the body's origin: a force of (0, 0, 10)
// applied 1 m along x from it gives a torque of (0, -10, 0).
void Body::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    if (!Finite(f) || !Finite(worldPoint)) return;
    AddForce(f, mode);
    AddTorque(glm::cross(worldPoint - worldCenterOfMass(), f), mode);
}

// The values are about the axes of RigidFrame, not those of the body's pose. Bullet stores
// inverses, and an inverse of zero is reported as 0 to avoid dividing by it.
Vector3 Body::inertiaTensor() const {
    if (mInertiaSet) return mInertiaOverride;
    if (!mRigid) return Vector3(0);
    btVector3 inv = mRigid->getInvInertiaDiagLocal();
    if (mKind == BodyKind::Dynamic)
        return Vector3(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0, inv.z() ? 1 / inv.z() : 0);
    return Vector3(0);
}

void Body::SetInertiaTensor(const Vector3& diag) {
    if (!Finite(diag) || diag.x <= 0 || diag.y <= 0 || diag.z <= 0) return;
    mInertiaSet = true;
    mInertiaOverride = diag;
    if (mKind == BodyKind::Dynamic && mRigid) UpdateMassProps();
}

void Body::ResetInertiaTensor() {
    mInertiaSet = false;
    Rebuild();
}

// With mComSet on, Rebuild makes a compound even for a single solid, since only child transforms
// can move a shape away from the centre of mass. ApplyCcd then turns the sweep off for this body.
void Body::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) return;
    mComSet = true;
    mComLocal.origin = local;
    Rebuild();
}

void Body::ResetCenterOfMass() {
    mComSet = false;
    Rebuild();
}

// The pending sums are cleared along with the velocities, so forces added before the call have no
// effect after waking.
void Body::Sleep() {
    if (mKind != BodyKind::Dynamic || !mRigid) return;
    mRigid->setLinearVelocity(btVector3(0, 0, 0));
    mRigid->setAngularVelocity(btVector3(0, 0, 0));
    mForce = mAccel = mTorque = mAngAccel = Vector3(0);
    mRigid->forceActivationState(ISLAND_SLEEPING);
}

void Body::WakeUp() {
    Activate();
}

bool Body::IsSleeping() const {
    return mKind == BodyKind::Dynamic && mRigid && mRigid->getActivationState() == ISLAND_SLEEPING;
}

// Kinematic bodies always count as awake and static ones never do, whatever activation state
// Bullet holds for them.
bool Body::IsAwake() const {
    if (mKind == BodyKind::Kinematic) return true;
    return mKind == BodyKind::Dynamic && mRigid && mRigid->isActive();
}

// Child indices match mChildren because Rebuild adds the compound's children in that order.
// Without a compound the index is ignored, as it need not be a child number: for a triangle mesh
// it can name a triangle.
ColliderRec* Body::SolidAt(int childIndex) const {
    if (mChildren.empty()) return nullptr;
    if (!mCompound) return mChildren[0];
    if (childIndex < 0 || childIndex >= int(mChildren.size())) return nullptr;
    return mChildren[size_t(childIndex)];
}

// Needs mRigid to exist. Bullet treats zero mass as immovable, hence the zeros for static and
// kinematic bodies. An inertia set by the user wins over the computed one; a 10 kg body without
// solids gets 0.4 * 10 * 0.25 = 1 about each axis.
void Body::UpdateMassProps() {
    if (mKind != BodyKind::Dynamic) {
        mRigid->setMassProps(0, btVector3(0, 0, 0));
        mRigid->updateInertiaTensor();
        return;
    }
    btVector3 inertia;
    if (mInertiaSet) {
        inertia = ToBt(mInertiaOverride);
    } else if (mChildren.empty()) {
        // No solid collider: inertia of a solid sphere of 1 m diameter.
        inertia = btVector3(1, 1, 1) * (0.4f * mMass * 0.25f);
    } else if (!mCompound) {
        mRigid->getCollisionShape()->calculateLocalInertia(mMass, inertia);
    } else {
        // Rebuild computes this inertia for a total mass of 1, so a mass change needs only this
        // scaling and no new compound.
        inertia = ToBt(mCompoundInertiaPerKg * mMass);
    }
    mRigid->setMassProps(mMass, inertia);
    mRigid->updateInertiaTensor();
}

// Rebuild has to call this again because the settings live on the Bullet body. A unit cube has an
// inner radius of 0.5, so it is swept once it moves more than 0.5 in a step, using a sphere of
// radius 0.4.
void Body::ApplyCcd() {
    if (!mRigid) return;
    if (mKind == BodyKind::Dynamic && mCcdMode == CollisionDetectionMode::Continuous && !mCompound &&
        mChildren.size() == 1 && mRigid->getCollisionShape()->isConvex()) {
        // Sweep only when the body moves more than its own inner radius in one step.
        float r = InnerRadius(mChildren[0]->desc);
        mRigid->setCcdMotionThreshold(r);
        mRigid->setCcdSweptSphereRadius(0.8f * r);
    } else {
        // A threshold of zero switches Bullet's sweep off.
        mRigid->setCcdMotionThreshold(0);
        mRigid->setCcdSweptSphereRadius(0);
    }
}

void Body::PlaceTriggers() {
    // The triggers of a sleeping body sleep with it: they still meet anything awake, but not the
    // static ground they rest in (which would cost a narrow-phase test every step).
    const bool asleep = IsSleeping();
    for (auto* c : mColliders) {
        if (!c->triggerObject) continue;
        // AddToWorld calls this before its triggers are in the world and sets their activation
        // state itself afterwards.
        if (mKind == BodyKind::Dynamic && c->inWorld) {
            int want = asleep ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
            if (c->triggerObject->getActivationState() != want) c->triggerObject->forceActivationState(want);
        }
        // Collider centres are relative to the body's pose, so mPose is used here and not
        // RigidFrame, which is shifted to the centre of mass.
        Vector3 o = mPose.origin + mPose.rotation * c->desc.center;
        Quaternion r = mPose.rotation * c->desc.rotation;
        c->triggerObject->setWorldTransform(ToBtFrame(o, r));
        c->triggerObject->setInterpolationWorldTransform(c->triggerObject->getWorldTransform());
    }
}

// Must run before any Bullet object is destroyed, because the Bullet world keeps raw pointers to
// them. The flags make a second call harmless to the Bullet world.
void Body::RemoveFromWorld() {
    btDiscreteDynamicsWorld* w = mWorld->bulletWorld();
    mWorld->LayerChanged(mLayer);
    if (mRigid && mInWorld) w->removeRigidBody(mRigid.get());
    mInWorld = false;
    for (auto* c : mColliders)
        if (c->triggerObject && c->inWorld) {
            w->removeCollisionObject(c->triggerObject.get());
            c->inWorld = false;
        }
}

void Body::AddToWorld() {
    btDiscreteDynamicsWorld* w = mWorld->bulletWorld();
    mWorld->LayerChanged(mLayer);
    // Each layer is one bit: layer 3 gives group 8. The mask holds the bits of the layers it may
    // collide with.
    const int group = int(1u << mLayer);
    const int mask = int(mWorld->settings().collide[size_t(mLayer)]);
    bool solid = !mChildren.empty();
    // A dynamic body without solids is still added so that Bullet moves it; a static or kinematic
    // one has nothing to contribute.
    if (mRigid && (solid || mKind == BodyKind::Dynamic)) {
        w->addRigidBody(mRigid.get(), group, mask);
        mInWorld = true;
        if (mKind == BodyKind::Kinematic)
            mRigid->forceActivationState(DISABLE_DEACTIVATION);
        else if (mKind == BodyKind::Static)
            mRigid->forceActivationState(ISLAND_SLEEPING);
    }
    // Triggers are placed before they are added, because Bullet computes an object's broadphase
    // box from its transform on adding.
    PlaceTriggers();
    for (auto* c : mColliders) {
        if (!c->triggerObject) continue;
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Triggers of dynamic bodies are marked kinematic too, since PlaceTriggers moves them and
        // not the solver.
        flags |= mKind == BodyKind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                           : btCollisionObject::CF_KINEMATIC_OBJECT;
        c->triggerObject->setCollisionFlags(flags);
        w->addCollisionObject(c->triggerObject.get(), group, mask);
        // Moving triggers must meet sleeping and static bodies; static ones wait for movers.
        c->triggerObject->forceActivationState(mKind == BodyKind::Static ? ISLAND_SLEEPING
                                                                         : DISABLE_DEACTIVATION);
        c->inWorld = true;
    }
}

// Recreates the Bullet body from the collider list. The order matters: save the motion, leave the
// world, sort colliders into solids and triggers, choose the root shape and centre of mass, create
// the body, then add it and restore the motion.
void Body::Rebuild() {
    // Keep the motion across the rebuild.
    btVector3 v(0, 0, 0), w(0, 0, 0);
    bool sleeping = false;
    if (mRigid) {
        v = mRigid->getLinearVelocity();
        w = mRigid->getAngularVelocity();
        sleeping = mRigid->getActivationState() == ISLAND_SLEEPING;
    }
    RemoveFromWorld();
    mRigid.reset();
    mCompound.reset();
    mChildren.clear();

    for (auto* c : mColliders) {
        if (c->desc.isTrigger) {
            if (!c->triggerObject) {
                c->triggerObject = std::make_unique<btCollisionObject>();
                c->triggerObject->setUserIndex(kTagTrigger);
                c->triggerObject->setUserPointer(c);
            }
            // Set on every rebuild, because the collider's shape may have been replaced since the
            // trigger object was made.
            c->triggerObject->setCollisionShape(c->shape.get());
        } else {
            c->triggerObject.reset();
            mChildren.push_back(c);
        }
    }

    btCollisionShape* rootShape = nullptr;
    if (mChildren.empty()) {
        if (!mEmptyShape) mEmptyShape = std::make_unique<btEmptyShape>();
        rootShape = mEmptyShape.get();
        if (!mComSet) mComLocal = Frame{};
    } else if (mChildren.size() == 1 && !mComSet) {
        // One solid: its own frame is the centre-of-mass frame, so no compound (and CCD works).
        mComLocal.origin = mChildren[0]->desc.center;
        mComLocal.rotation = mChildren[0]->desc.rotation;
        rootShape = mChildren[0]->shape.get();
    } else {
        // Several solids (or a moved centre of mass): a compound about the principal frame.
        mCompound = std::make_unique<btCompoundShape>(true, int(mChildren.size()));
        float total = 0;
        for (auto* c : mChildren) total += c->volume;
        std::vector<btScalar> masses;
        for (auto* c : mChildren) {
            mCompound->addChildShape(ToBtFrame(c->desc.center, c->desc.rotation), c->shape.get());
            // Mass is shared by volume: volumes 3 and 1 get 0.75 and 0.25. Triangle meshes have
            // volume 0, so if the total is 0 the shares are equal. The shares add up to 1, which
            // makes the inertia below a per-kilogram value.
            masses.push_back(total > 0 ? c->volume / total : 1.0f / float(mChildren.size()));
        }
        btTransform principal;
        btVector3 inertia;
        mCompound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        if (mComSet) {
            // Shift the principal inertia to the chosen centre (parallel axes, diagonal part).
            btVector3 d = principal.getBasis().transpose() * (ToBt(mComLocal.origin) - principal.getOrigin());
            // The total mass is 1 here, so the parallel-axis term is just the squared distances. A
            // shift of (1, 0, 0) in principal axes adds (0, 1, 1): moving along x changes nothing
            // about x.
            inertia += btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                 d.x() * d.x() + d.y() * d.y());
            principal.setOrigin(ToBt(mComLocal.origin));
        }
        mComLocal.origin = FromBt(principal.getOrigin());
        mComLocal.rotation = FromBt(principal.getRotation());
        // Children are re-expressed in the principal frame so that the compound's origin is the
        // centre of mass and its inertia is diagonal.
        btTransform inv = principal.inverse();
        for (int i = 0; i < mCompound->getNumChildShapes(); ++i)
            mCompound->updateChildTransform(i, inv * mCompound->getChildTransform(i), false);
        // The loop above passes false to skip the bounds update per child; this does it once for
        // all of them.
        mCompound->recalculateLocalAabb();
        mCompoundInertiaPerKg = FromBt(inertia);
        rootShape = mCompound.get();
    }

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rootShape, btVector3(0, 0, 0));
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    mRigid = std::make_unique<btRigidBody>(info);
    // OwnerBody reads the tag to know which type the user pointer holds, so the two must be set
    // together.
    mRigid->setUserIndex(kTagRigid);
    mRigid->setUserPointer(this);
    // Without this flag Bullet would not call the contact-added callback for this body, and the
    // material values would not reach its contacts.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (mChildren.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (mKind == BodyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (mKind == BodyKind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    mRigid->setCollisionFlags(flags);
    // Classic integration is ours: no Bullet damping, no gyroscopic term.
    mRigid->setDamping(0, 0);
    mRigid->setFlags(mRigid->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Stops Bullet from giving the body the world's gravity when it is added.
    mRigid->setFlags(mRigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    mRigid->setGravity(btVector3(0, 0, 0));
    mRigid->setSleepingThresholds(mSleepLinear, mSleepAngular);
    Frame rf = RigidFrame();
    mRigid->setWorldTransform(ToBtFrame(rf.origin, rf.rotation));
    mRigid->setInterpolationWorldTransform(mRigid->getWorldTransform());
    // This follows setWorldTransform because the world inertia depends on the rotation. It
    // precedes AddToWorld because Bullet checks the static flag on adding, and setMassProps sets
    // or clears that flag by mass.
    UpdateMassProps();
    ApplyCcd();
    AddToWorld();
    if (mKind == BodyKind::Dynamic) {
        mRigid->setLinearVelocity(v);
        mRigid->setAngularVelocity(w);
        mRigid->setInterpolationLinearVelocity(v);
        mRigid->setInterpolationAngularVelocity(w);
        // Comes after the velocities so that a body asleep before the rebuild stays asleep.
        mRigid->forceActivationState(sleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
        if (!sleeping) mRigid->setDeactivationTime(0);
    } else if (mKind == BodyKind::Kinematic) {
        // Carry the derived velocity on (a kinematic body's motion survives a rebuild).
        mRigid->setLinearVelocity(v);
        mRigid->setAngularVelocity(w);
    }
    mKinematicTeleport = true;
}

}  // namespace engine::physics
