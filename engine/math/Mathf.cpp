/*
 * Stateless float helpers for interpolation, stepping towards a target, wrapping and angles in
 * degrees. The angle functions build on DeltaAngle, which builds on Repeat, so a change to the
 * wrapping reaches them all. SmoothDamp's velocity is the one value carried between calls, and the
 * caller owns it.
 */
#include "engine/math/Mathf.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace spn::math {

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  // Avoids dividing by zero. Reversed bounds work: a = 10, b = 0, value = 4 gives -6 / -10 = 0.6.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // Flattens the slope at both ends: 0.25 becomes 0.15625, while 0.5 stays 0.5.
  t = t * t * (3.0f - 2.0f * t);
  return LerpUnclamped(from, to, t);
}

float MoveTowards(float current, float target, float maxDelta) {
  const float delta = target - current;
  // Landing on target itself avoids overshoot and leftover rounding error.
  if (std::fabs(delta) <= maxDelta) return target;
  return current + Sign(delta) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Written as a negation so that NaN returns here too.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  // Polynomial approximation of exp(-omega * dt), exact enough for frame-sized steps.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  // Caps the distance the spring feels: maxSpeed 10 and smoothTime 0.5 allow 5 units.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float clampedTarget = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = clampedTarget + (change + temp) * decay;

  // Arriving, not overshooting: stop at the target and drop the speed.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // floor rounds downwards, so negative t wraps upwards: -30 with length 360 gives 330.
  const float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on length for tiny negative t.
  return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 5, t = 7 gives 5 - 2 = 3, on the way back.
  return length - std::fabs(t - length);
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude; the fixed floor takes over near zero.
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
  return std::fabs(a - b) < tolerance;
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped 340 becomes -20, the shorter way.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (std::fabs(delta) <= maxDelta) return target;
  // The goal is unwrapped: from 350 to 10 by 5 heads for 370 and returns 355.
  return MoveTowards(current, current + delta, maxDelta);
}

}  // namespace spn::math
