/*
 * Turns axis and pedal input into engine force, brake and steering on a vehicle, once per update.
 * The throttle is settled first, then compared with the car's forward speed to choose between
 * rolling out, braking and driving. Each of the three branches sets both force and brake, so
 * neither keeps a value from an earlier frame. Steering is separate and moves towards its goal at
 * a limited rate. Disabling the component parks the car, as no further update would change its
 * last inputs.
 */
#include "game/characters/CarController.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/RaycastVehicle.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/touchinput/TouchButton.hpp"
#include "packages/touchinput/TouchInput.hpp"

namespace spn::game {

namespace {
// Slower than this the car counts as standing, and the pedal drives rather than brakes.
constexpr float kStandingSpeed = 0.5f;  // metres per second
// With no pedal pressed the car rolls out gently instead of coasting on for ever.
constexpr float kRollingBrakeShare = 0.15f;
}  // namespace

void CarController::Awake() {
    if (!vehicle) vehicle = gameObject().GetComponentInParent<RaycastVehicle>();
}

void CarController::OnDisable() { Park(); }

void CarController::Park() {
    throttle = 0.0f;
    // Also restarts the gradual steering from straight ahead when the component is enabled again.
    steering = 0.0f;
    if (RaycastVehicle* car = vehicle.Get()) {
        car->SetEngineForce(0.0f);
        car->SetBrake(brakeForce);
        car->SetSteering(0.0f);
    }
}

void CarController::Update() {
    RaycastVehicle* car = vehicle.Get();
    if (!car) return;
    World& w = world();
    // Axis and pedals add up before the clamp: axis 1 plus gas gives 2, cut to 1, while gas and
    // brake held together cancel out.
    float pedal = TouchInput::GetAxis(w, verticalAxis);
    if (gasPedal && gasPedal->isHeld()) pedal += 1.0f;
    if (brakePedal && brakePedal->isHeld()) pedal -= 1.0f;
    throttle = math::Clamp(pedal, -1.0f, 1.0f);

    const float speed = car->ForwardSpeed();
    // At 3 m/s forwards, a throttle of -1 brakes; once the speed is down to 0.5 or less, the same
    // throttle drives backwards. The margin keeps a nearly still car from being held by its brake.
    const bool against = (throttle > 0.0f && speed < -kStandingSpeed) || (throttle < 0.0f && speed > kStandingSpeed);
    if (throttle == 0.0f) {
        car->SetEngineForce(0.0f);
        // With the default brakeForce this is 9000 * 0.15 = 1350 newtons.
        car->SetBrake(brakeForce * kRollingBrakeShare);
    } else if (against) {
        car->SetEngineForce(0.0f);
        car->SetBrake(brakeForce * std::abs(throttle));
    } else {
        // The sign of the throttle gives the direction: full reverse with the defaults is 4000 *
        // -1 * 0.5 = -2000 newtons.
        car->SetEngineForce(motorForce * throttle * (throttle < 0.0f ? reverseShare : 1.0f));
        car->SetBrake(0.0f);
    }

    const float wheel = math::Clamp(TouchInput::GetAxis(w, horizontalAxis), -1.0f, 1.0f) * maxSteerAngle;
    // At 120 degrees per second a 0.02 s frame moves the wheel by at most 2.4 degrees, so straight
    // to the full 32 takes about 0.27 s.
    steering = math::MoveTowards(steering, wheel, steerSpeed * w.time.deltaTime);
    car->SetSteering(steering);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::CarController, [](spn::TypeBuilder<spn::game::CarController>& t) {
    using spn::game::CarController;
    t.Field("vehicle", &CarController::vehicle);
    t.Field("motorForce", &CarController::motorForce);
    t.Field("reverseShare", &CarController::reverseShare);
    t.Field("brakeForce", &CarController::brakeForce);
    t.Field("maxSteerAngle", &CarController::maxSteerAngle);
    t.Field("steerSpeed", &CarController::steerSpeed);
    t.Field("horizontalAxis", &CarController::horizontalAxis);
    t.Field("verticalAxis", &CarController::verticalAxis);
    t.Field("gasPedal", &CarController::gasPedal);
    t.Field("brakePedal", &CarController::brakePedal);
    t.Field("throttle", &CarController::throttle);
    t.Field("steering", &CarController::steering);
})
