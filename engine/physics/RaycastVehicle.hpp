#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {

struct VehicleSlot;

// One wheel of a vehicle. `wheel` is the wheel's model (a child of the vehicle without
// colliders): where it stands in the scene is where the wheel touches down at rest, and the
// simulation moves and spins it from there.
struct VehicleWheel {
    Ref<Transform> wheel;
    float radius = 0.35f;  // metres
    bool steered = false;  // turned by the steering
    bool powered = false;  // driven by the engine

    static void Describe(RecordBuilder<VehicleWheel>& r);
};

// Makes the dynamic Rigidbody on its object a car on wheels that are rays cast down to the
// ground: each wheel hangs from the body on a spring, pushes the car along with its share of
// the engine force, holds it with the brakes and grips the ground sideways. Forward is the
// object's +Z; a positive steering angle turns towards +X (right). The body's colliders are
// the car's shell; the wheels have none.
//
// The settings are read at every physics step; the wheel list when the vehicle comes on.
class RaycastVehicle final : public Component {
public:
    std::vector<VehicleWheel> wheels;
    // Metres of spring above each wheel's place. Loaded, the springs give by
    // g / (wheel count x suspensionStiffness): the car sits that much lower than placed.
    float suspensionRestLength = 0.15f;
    float suspensionStiffness = 40.0f;   // spring force per metre, per kilogram of the car
    float suspensionCompression = 4.4f;  // damping while the spring shortens
    float suspensionRelaxation = 2.3f;   // damping while it lengthens
    float frictionSlip = 10.5f;          // grip: how much of its load a wheel can push with
    float rollInfluence = 0.1f;          // 0 keeps the car from leaning in turns, 1 is full physics
    LayerMask groundMask;                // what the wheels stand on

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Newtons, shared by the powered wheels; negative drives backwards.
    void SetEngineForce(float newtons) { engineForce_ = newtons; }
    // Newtons of braking, shared by all the wheels.
    void SetBrake(float newtons) { brake_ = newtons; }
    // Degrees of the steered wheels.
    void SetSteering(float degrees) { steering_ = degrees; }
    float engineForce() const { return engineForce_; }
    float brake() const { return brake_; }
    float steering() const { return steering_; }

    // Metres per second along the car's forward direction (negative when reversing).
    float ForwardSpeed() const;
    // How many wheels touched the ground in the last physics step.
    int WheelsOnGround() const;

private:
    friend class PhysicsWorld;
    VehicleSlot* slot_ = nullptr;
    float engineForce_ = 0.0f;
    float brake_ = 0.0f;
    float steering_ = 0.0f;
};

}  // namespace spn
