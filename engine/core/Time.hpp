#pragma once
#include <cstdint>

namespace spn {

// The clock of one world. Frame time is real time × time scale, capped; fixed steps
// advance game time in 0.02 s slices and stop altogether at time scale 0.
struct Time {
    float deltaTime = 0.0f;           // game time of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0.0f;   // real time of this frame
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;                // game time since start
    double unscaledTime = 0.0;        // real time since start
    double fixedTime = 0.0;           // game time reached by fixed steps
    double timeSinceLevelLoad = 0.0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;         // -1: as fast as the platform allows
    bool inFixedStep = false;

    float TimeF() const { return static_cast<float>(time); }
};

}  // namespace spn
