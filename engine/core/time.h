#pragma once
// Frame time of a world. deltaTime and time are scaled by timeScale (0 pauses game time,
// physics and game-time sequences); the unscaled values keep running.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;           // scaled; inside FixedUpdate it is fixedDeltaTime
    float unscaledDeltaTime = 0;
    double time = 0;               // scaled seconds since the world started
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest frame the fixed steps catch up on
    int64_t frameCount = 0;
    double realtimeSinceStartup = 0;
    bool inFixedStep = false;
};

}  // namespace engine
