#pragma once

#include <limits>
#include <numbers>
#include <type_traits>

// Scalar helpers with the game's semantics: interpolation factors are clamped to [0, 1]
// unless the name says otherwise, and angles are degrees.
namespace spn::math {

inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float Rad2Deg = 180.0f / std::numbers::pi_v<float>;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The value's type decides (Clamp(x, 0, 1) clamps a float x). Spelled out rather than
// std::clamp, which is undefined when min > max.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
float Clamp01(float value);

float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, in [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
float SmoothStep(float from, float to, float t);

// Steps towards target by at most maxDelta without passing it.
float MoveTowards(float current, float target, float maxDelta);
// Critically damped spring towards target; velocity is carried between calls by the caller.
// Never passes the target; a non-positive deltaTime leaves everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

// t wrapped into [0, length); 0 when length is not positive.
float Repeat(float t, float length);
// t bounced back and forth over [0, length].
float PingPong(float t, float length);

bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);

// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

}  // namespace spn::math
