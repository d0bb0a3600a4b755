#pragma once
// AnimationClip: keyed transform tracks of child objects (by path below the animator's object,
// "" for the object itself), named float curves, and events that call a method by name.
// Rotation tracks are keyed in Euler degrees and interpolated as Euler angles, so a hand-written
// 0 -> 360 key pair spins a full turn. Times in seconds from the clip's start.
//
// File form (".anim.json", or inline in a controller's "clips"):
//   { "length": 1.2, "loop": false,
//     "tracks": [ { "path": "Body/ArmR", "rotation": [[0, [0,0,0]], [0.5, [-120,0,0]]],
//                   "interpolation": "smooth" } ],
//     "curves": { "IsThrow": [[0, 0], [0.5, 0], [0.52, 1]] },
//     "events": [ { "time": 0.5, "function": "ChangeHand", "int": 1 } ] }
// Interpolation: "linear" (default), "step" or "smooth" (Catmull-Rom through the keys).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"

namespace engine {

enum class TrackProperty { Position, Rotation, Scale };
enum class Interpolation { Linear, Step, Smooth };

struct Vector3Key {
    float time = 0;
    Vector3 value{0};
};
struct FloatKey {
    float time = 0;
    float value = 0;
};

struct TransformTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Vector3Key> keys;  // sorted by time
    Vector3 Sample(float t) const;
};

struct FloatCurve {
    std::string name;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<FloatKey> keys;  // sorted by time
    float Sample(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    MessageArg arg;  // none, int, float or string
};

class AnimationClip final : public Asset {
  public:
    std::string name;
    float length = 0;   // seconds; at least the last key
    bool loop = false;  // used by states that do not say
    std::vector<TransformTrack> tracks;
    std::vector<FloatCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    const FloatCurve* FindCurve(std::string_view curveName) const;
    // Errors name `label` and the field; the clip keeps what it could read.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& label, Log& log);
};

template <>
struct AssetTraits<AnimationClip> {
    // Found by path with one of the extensions .anim.json.
    static std::shared_ptr<AnimationClip> Load(Assets& assets, std::string_view path, bool quiet);
    static std::shared_ptr<AnimationClip> LoadFile(Assets& assets, const std::filesystem::path& file,
                                                   Log& log);
};

}  // namespace engine
