#pragma once
// The classic tween ease curves. Ease(type, p) maps progress p in [0, 1] to the eased fraction
// (0 at the start, 1 at the end for most curves; back and elastic overshoot, punch returns to 0).
// The ends are what each formula gives: easeOutExpo ends at 1 - 2^-10, easeInExpo starts at 2^-10.
#include <optional>
#include <string_view>

#include "engine/core/reflection.h"

namespace engine {

// Order and names as the classic tweening library numbers them (data may use either).
enum class EaseType {
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInQuart,
    EaseOutQuart,
    EaseInOutQuart,
    EaseInQuint,
    EaseOutQuint,
    EaseInOutQuint,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInExpo,
    EaseOutExpo,
    EaseInOutExpo,
    EaseInCirc,
    EaseOutCirc,
    EaseInOutCirc,
    Linear,
    Spring,
    EaseInBounce,
    EaseOutBounce,
    EaseInOutBounce,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseInElastic,
    EaseOutElastic,
    EaseInOutElastic,
    Punch,
    Count
};

// none = 0, loop = 1 (restart from the start), pingPong = 2 (run back and forth).
enum class LoopType { None, Loop, PingPong };

float Ease(EaseType type, float p);
inline float Ease(EaseType type, float from, float to, float p) {
    return from + (to - from) * Ease(type, p);
}

const char* EaseTypeName(EaseType type);
std::optional<EaseType> ParseEaseType(std::string_view name);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::EaseType, "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeInCubic",
                  "easeOutCubic", "easeInOutCubic", "easeInQuart", "easeOutQuart", "easeInOutQuart",
                  "easeInQuint", "easeOutQuint", "easeInOutQuint", "easeInSine", "easeOutSine",
                  "easeInOutSine", "easeInExpo", "easeOutExpo", "easeInOutExpo", "easeInCirc", "easeOutCirc",
                  "easeInOutCirc", "linear", "spring", "easeInBounce", "easeOutBounce", "easeInOutBounce",
                  "easeInBack", "easeOutBack", "easeInOutBack", "easeInElastic", "easeOutElastic",
                  "easeInOutElastic", "punch");
ENGINE_ENUM_NAMES(engine::LoopType, "none", "loop", "pingPong");
