#pragma once
// PhysicMaterial: friction and bounce of a surface, a data asset ("Physics/Green" loads
// assets/Physics/Green.json). Bullet has one friction coefficient per contact: dynamicFriction
// is used, staticFriction is kept for the data. Bounciness is 0..1.
#include <memory>

#include "engine/core/assets.h"
#include "engine/physics/physics_types.h"

namespace engine {

struct PhysicMaterial : Asset {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    // Metres (0 = none, the default): a rolling or rocking body meets a resisting torque of
    // this times the normal force, combined by frictionCombine. Also slows a tipping body.
    float rollingFriction = 0.0f;

    physics::MaterialValues Values() const;
    // Out-of-range values become the nearest valid ones, each with an error naming the field.
    void Validate(Log& log, const std::string& where);
    static void Reflect(RecordInfo<PhysicMaterial>& r);
};

template <>
struct AssetTraits<PhysicMaterial> {
    static std::shared_ptr<PhysicMaterial> Load(Assets& assets, std::string_view path, bool quiet);
};

}  // namespace engine
