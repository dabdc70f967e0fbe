#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// Hold-to-move for a machine that travels up and down between two world heights (a car lift),
// gathering speed the longer it is held; every hold starts from rest.
class MachineControls final : public Component {
public:
    Ref<GameObject> machine;
    bool pressed = false;
    bool move = false;   // the current hold's direction: true up, false down
    float speed = 0.0f;  // units per second
    float moveLimitUp = 0.0f;
    float moveLimitDown = 0.0f;
    float multSpeed = 0.0f;  // units per second per second

    void Update() override;

    void PointerDown(bool Canmove);
    void PointerUp();
};

}  // namespace spn::game
