#pragma once
// Shared by the physics world's source files only.
#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

// What a Bullet object's user pointer holds.
enum ObjectTag { kTagRigid = 1, kTagTrigger = 2 };

inline Body* OwnerBody(const btCollisionObject* o) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kTagRigid) return static_cast<Body*>(o->getUserPointer());
    if (o->getUserIndex() == kTagTrigger) return static_cast<ColliderRec*>(o->getUserPointer())->body;
    return nullptr;
}

// Builds rec.shape (and its helpers) from rec.desc; false with `why` on a bad shape.
bool BuildShape(ColliderRec& rec, std::string& why);
// Radius of the largest sphere about the shape's centre that stays inside it.
float InnerRadius(const ShapeDesc& s);

// Material of the collider behind a contact (child index for compound bodies); null when none.
const MaterialValues* MaterialAt(const btCollisionObject* o, int childIndex);

// Collider materials by contact; installed once as Bullet's contact-added callback.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1);

}  // namespace engine::physics
