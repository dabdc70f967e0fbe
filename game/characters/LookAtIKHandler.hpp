#pragma once
#include "engine/core/Ref.hpp"
#include "game/core/FrameworkComponent.hpp"

namespace spn {
class Camera;
class LookAtIK;
}  // namespace spn

namespace spn::game {

// Fades a character's look-at IK in while the camera is behind it (beyond half of viewAngle
// from its forward direction) and out again while it is in front, over half a second.
class LookAtIKHandler final : public TickedByGameManager<LookAtIKHandler> {
public:
    Ref<Camera> camera;
    float viewAngle = 150.0f;  // degrees
    Ref<LookAtIK> LIK;
    bool look = false;
    float w = 0.0f;

    void Start() override;
    void TickUpdate() override { Handler(); }

    void Handler();
    static float BoolToFloat(bool value, float p, float n) { return value ? p : n; }
};

}  // namespace spn::game
