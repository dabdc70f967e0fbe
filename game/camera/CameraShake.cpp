/*
 * Turns the object by a random rotation each frame, with a strength that fades as the remaining
 * time runs down. A request stores the current amount and duration as the starting values, and the
 * routine scales against them. isRunning decides whether a request also starts the routine or only
 * changes the fields that the running loop reads on its next frame. Both ways out, the loop's end
 * and OnDisable, put the local rotation back to identity.
 */
#include "game/camera/CameraShake.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Random.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineWaits.hpp"

namespace spn::game {

namespace {
constexpr float kShakeEnds = 0.01f;  // seconds of shake left
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

void CameraShake::Start() {
    if (debugMode) ShakeCamera();
}

void CameraShake::OnDisable() {
    // Switching the object off ends the routine; the shake ends with it, so the next one starts.
    if (!isRunning) return;
    isRunning = false;
    // The stopped routine never reaches its own reset, so the last random tilt has to be cleared
    // here.
    transform().SetLocalRotation(kIdentity);
}

void CameraShake::ShakeCamera() {
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    if (!isRunning) StartRoutine(Shake());
}

// Adds to what is left of the fields, so 0.4 s remaining plus a request for 1 s makes a new start
// of 1.4 s.
void CameraShake::ShakeCamera(float amount, float duration) {
    shakeAmount += amount;
    shakeDuration += duration;
    ShakeCamera();
}

Routine CameraShake::Shake() {
    isRunning = true;
    while (shakeDuration >= kShakeEnds) {
        const glm::vec3 turn = math::Random::InsideUnitSphere() * shakeAmount;
        // With startAmount 2, startDuration 1 and 0.5 s left, the share is 0.5 and the next frame
        // turns by up to 1 degree.
        shakePercentage = shakeDuration / startDuration;
        shakeAmount = startAmount * shakePercentage;
        const float dt = world().time.deltaTime;
        // Takes off a share of the remainder, not a fixed step: at a dt of 0.02, 0.5 becomes 0.49.
        // The time to fade therefore outlasts the number in shakeDuration; 1 takes about 4.6 s to
        // fall below 0.01.
        shakeDuration = math::Lerp(shakeDuration, 0.0f, dt);
        const glm::quat shaken = math::Euler(turn);
        transform().SetLocalRotation(smooth ? math::Slerp(transform().LocalRotation(), shaken, dt * smoothAmount)
                                            : shaken);
        co_await NextFrame();
    }
    transform().SetLocalRotation(kIdentity);
    isRunning = false;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::CameraShake, [](spn::TypeBuilder<spn::game::CameraShake>& t) {
    using spn::game::CameraShake;
    t.Field("debugMode", &CameraShake::debugMode);
    t.Field("shakeAmount", &CameraShake::shakeAmount);
    t.Field("shakeDuration", &CameraShake::shakeDuration);
    t.Field("shakePercentage", &CameraShake::shakePercentage);
    t.Field("startAmount", &CameraShake::startAmount);
    t.Field("startDuration", &CameraShake::startDuration);
    t.Field("isRunning", &CameraShake::isRunning);
    t.Field("smooth", &CameraShake::smooth);
    t.Field("smoothAmount", &CameraShake::smoothAmount);
    // The casts choose the overload, since the bare name of an overloaded method is ambiguous
    // here.
    t.Operation("ShakeCamera", static_cast<void (CameraShake::*)()>(&CameraShake::ShakeCamera));
    t.Operation("ShakeCamera", static_cast<void (CameraShake::*)(float, float)>(&CameraShake::ShakeCamera));
})
