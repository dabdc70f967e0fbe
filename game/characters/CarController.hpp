#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class RaycastVehicle;
class TouchButton;
}  // namespace spn

namespace spn::game {

// Drives a car from the player's input: the "Vertical" axis or the on-screen gas and brake
// pedals for the throttle, the "Horizontal" axis (keys, or the on-screen steering that feeds
// it) for the wheel. Pressing against the way the car rolls brakes it before it drives the other way.
// It sits on the car's driver object, which is active only while the player drives; switched
// off, it leaves the car parked with the brakes on.
class CarController final : public Component {
public:
    Ref<RaycastVehicle> vehicle;  // the car's; its parent's when unset
    float motorForce = 4000.0f;   // newtons at full throttle
    float reverseShare = 0.5f;    // of motorForce, backwards
    float brakeForce = 9000.0f;   // newtons at a full press
    float maxSteerAngle = 32.0f;  // degrees
    float steerSpeed = 120.0f;    // degrees per second the wheel turns
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<TouchButton> gasPedal;    // optional
    Ref<TouchButton> brakePedal;  // optional
    float throttle = 0.0f;        // this frame's -1..1
    float steering = 0.0f;        // degrees

    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Park();
};

}  // namespace spn::game
