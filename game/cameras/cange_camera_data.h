#pragma once
// CangeCameraData: one view variant of the player camera (offsets added to its normal framing).
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace game {

struct CangeCameraData {
    std::string name;
    float addHeight = 0;                   // added to the camera height
    float addRot = 0;                      // degrees added to the yaw
    engine::Vector3 addLookAt{0, 0, 0};    // added to the look point
    engine::Vector3 addPosition{0, 0, 0};  // added to the final world position

    static void Reflect(engine::RecordInfo<CangeCameraData>& r) {
        r.Field("name", &CangeCameraData::name);
        r.Field("addHeight", &CangeCameraData::addHeight);
        r.Field("addRot", &CangeCameraData::addRot);
        r.Field("addLookAt", &CangeCameraData::addLookAt);
        r.Field("addPosition", &CangeCameraData::addPosition);
    }
};

}  // namespace game
