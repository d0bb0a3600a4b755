/*
 * Holds the surface settings of a material asset and makes them fit for the contact code. Load
 * reads the JSON into a fresh object and validates it before handing it out, so numbers are in
 * range and modes are known by then. Values then copies the settings into the plain struct that
 * the combine functions take.
 */
#include "engine/physics/physic_material.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

physics::MaterialValues PhysicMaterial::Values() const {
    physics::MaterialValues v;
    v.dynamicFriction = dynamicFriction;
    v.staticFriction = staticFriction;
    v.bounciness = bounciness;
    v.frictionCombine = frictionCombine;
    v.bounceCombine = bounceCombine;
    v.rollingFriction = rollingFriction;
    return v;
}

// The check matters because Combine takes the larger mode: a stray 7 would beat any valid mode of
// the other surface.
static bool ValidCombine(PhysicMaterialCombine c) {
    return int(c) >= 0 && int(c) <= 3;
}

void PhysicMaterial::Validate(Log& log, const std::string& where) {
    auto fix = [&](float& f, const char* name, float lo, float hi, float fallback) {
        // This test comes first because NaN compares false with both bounds and would pass the
        // range check. Infinity also ends here, so it becomes the fallback and not the upper
        // limit.
        if (!std::isfinite(f)) {
            log.Errorf("{}: field '{}': {} is not a number; using {}", where, name, f, fallback);
            f = fallback;
        } else if (f < lo || f > hi) {
            // A bounciness of 1.5 becomes 1, and a friction of -2 becomes 0.
            float c = std::clamp(f, lo, hi);
            log.Errorf("{}: field '{}': {} is outside {}..{}; using {}", where, name, f, lo, hi, c);
            f = c;
        }
    };
    fix(dynamicFriction, "dynamicFriction", 0, 10, 0.6f);
    fix(staticFriction, "staticFriction", 0, 10, 0.6f);
    fix(bounciness, "bounciness", 0, 1, 0);
    fix(rollingFriction, "rollingFriction", 0, 1, 0);
    if (!ValidCombine(frictionCombine)) {
        log.Errorf("{}: field 'frictionCombine': {} is not a combine mode; using Average", where,
                   int(frictionCombine));
        frictionCombine = PhysicMaterialCombine::Average;
    }
    if (!ValidCombine(bounceCombine)) {
        log.Errorf("{}: field 'bounceCombine': {} is not a combine mode; using Average", where,
                   int(bounceCombine));
        bounceCombine = PhysicMaterialCombine::Average;
    }
}

void PhysicMaterial::Reflect(RecordInfo<PhysicMaterial>& r) {
    r.Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    r.Field("staticFriction", &PhysicMaterial::staticFriction);
    r.Field("bounciness", &PhysicMaterial::bounciness);
    r.Field("frictionCombine", &PhysicMaterial::frictionCombine);
    r.Field("bounceCombine", &PhysicMaterial::bounceCombine);
    r.Field("rollingFriction", &PhysicMaterial::rollingFriction);
}

std::shared_ptr<PhysicMaterial> AssetTraits<PhysicMaterial>::Load(Assets& assets, std::string_view path,
                                                                  bool quiet) {
    auto json = assets.LoadJson(path, quiet);
    // A null result means the JSON could not be loaded; no default material is substituted.
    if (!json) return nullptr;
    auto m = std::make_shared<PhysicMaterial>();
    ReadContext ctx;
    ReadDataRecordContext(assets, path, ctx);
    ReadRecord(*json, *m, ctx);
    m->Validate(assets.log(), std::string(path) + ".json");
    return m;
}

}  // namespace engine
