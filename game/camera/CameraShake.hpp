#pragma once
#include "engine/core/Component.hpp"
#include "game/core/Singleton.hpp"

namespace spn {
class Routine;
}

namespace spn::game {

// Shakes the local rotation of its object with a random rotation that dies away: the strength
// falls with the remaining duration, which shrinks each frame by the frame time's share of it,
// and the shake ends below 0.01 s with the rotation back at identity. Shakes asked for while one
// runs add to it and start its fall-off over.
class CameraShake final : public Component, public Singleton<CameraShake> {
public:
    bool debugMode = false;
    float shakeAmount = 0.0f;  // degrees
    float shakeDuration = 0.0f;
    float shakePercentage = 0.0f;
    float startAmount = 0.0f;
    float startDuration = 0.0f;
    bool isRunning = false;
    bool smooth = false;
    float smoothAmount = 5.0f;

    bool WantsUpdates() const override { return false; }
    void Awake() override { StoreInstance(this); }
    void Start() override;
    void OnDisable() override;

    void ShakeCamera();
    void ShakeCamera(float amount, float duration);
    Routine Shake();
};

}  // namespace spn::game
