#pragma once
// AnimatorController: the state machine an Animator runs, written by hand as JSON
// (".controller.json"):
//
//   { "parameters": [ { "name": "IsShot", "type": "bool" }, { "name": "ShotPower", "type": "float" },
//                     { "name": "ResultParam", "type": "int" }, { "name": "Hop", "type": "trigger" } ],
//     "defaultState": "Idle",
//     "states": [ { "name": "Idle", "clip": "Idle", "loop": true },
//                 { "name": "Throw", "clip": "Anim/Player/Throw", "speed": 1.2 } ],
//     "transitions": [
//       { "from": "Idle", "to": "Throw", "conditions": [ { "parameter": "IsShot", "mode": "if" } ],
//         "duration": 0.1 },
//       { "from": "Throw", "to": "Idle", "exitTime": 1.0, "duration": 0.25 },
//       { "from": "any", "to": "Cheer", "conditions": [ { "parameter": "ResultParam", "mode": "equals",
//                                                         "threshold": 1 } ] } ],
//     "clips": { "Idle": { ...clip, see animation_clip.h... } } }
//
// A state's "clip" names an inline clip or a clip asset path. Condition modes: "if", "ifNot" (bool,
// trigger), "greater", "less" (int, float), "equals", "notEqual" (int). "exitTime" is in normalised
// time (1 = the end of the first pass; below 1 in a looping state: that point of any pass); a
// transition with an exit time waits for it and for its conditions. "duration" is the blend in
// seconds. Transitions from "any" never re-enter the state they lead to unless
// "canTransitionToSelf" is true. Every curve name of the clips is also a float parameter.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class AnimParamType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    bool curveDriven = false;  // written by the clips' curve of the same name
};

struct AnimCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;  // seconds
    bool canTransitionToSelf = false;
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // never null once loaded (an empty pose at worst)
    float speed = 1;
    bool loop = false;
    // Per clip track: the controller's slot; per clip curve: the parameter it drives.
    std::vector<int> trackSlots;
    std::vector<int> curveParams;
};

struct AnimSlot {
    std::string path;
    TrackProperty property = TrackProperty::Position;
};

class AnimatorController final : public Asset {
  public:
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // in file order; the first that fires wins
    std::vector<AnimSlot> slots;              // every (path, property) the clips animate
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    // Errors name `label` and the field; a state with a missing clip gets an empty one. `assets`
    // resolves clip paths (null: inline clips only).
    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& label, Log& log,
                                                        Assets* assets);
};

template <>
struct AssetTraits<AnimatorController> {
    // Found by path with one of the extensions .controller.json.
    static std::shared_ptr<AnimatorController> Load(Assets& assets, std::string_view path, bool quiet);
    static std::shared_ptr<AnimatorController> LoadFile(Assets& assets, const std::filesystem::path& file,
                                                        Log& log);
};

}  // namespace engine
