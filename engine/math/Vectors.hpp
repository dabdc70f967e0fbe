#pragma once

#include <glm/glm.hpp>

#include "engine/math/Mathf.hpp"

// Vector helpers with the game's semantics. Colours are glm::vec4 (r, g, b, a in 0..1), so the
// vector forms below serve them too. Angles are degrees.
namespace spn::math {

template <glm::length_t L>
using Vec = glm::vec<L, float, glm::defaultp>;

template <glm::length_t L>
Vec<L> Lerp(const Vec<L>& a, const Vec<L>& b, float t) {
  return glm::mix(a, b, Clamp01(t));
}

template <glm::length_t L>
Vec<L> LerpUnclamped(const Vec<L>& a, const Vec<L>& b, float t) {
  return glm::mix(a, b, t);
}

template <glm::length_t L>
float Distance(const Vec<L>& a, const Vec<L>& b) {
  return glm::distance(a, b);
}

// Steps towards target by at most maxDistance without passing it.
template <glm::length_t L>
Vec<L> MoveTowards(const Vec<L>& current, const Vec<L>& target, float maxDistance);

// Shortens v to maxLength when longer; keeps its direction.
template <glm::length_t L>
Vec<L> ClampMagnitude(const Vec<L>& v, float maxLength);

// Critically damped spring towards target (the vector form of the scalar SmoothDamp):
// never passes the target; a non-positive deltaTime leaves everything unchanged.
template <glm::length_t L>
Vec<L> SmoothDamp(const Vec<L>& current, const Vec<L>& target, Vec<L>& velocity, float smoothTime,
                  float deltaTime, float maxSpeed = Infinity);

// v with its component along planeNormal removed; v itself for a zero normal.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
// Unsigned angle in [0, 180]; 0 when either vector is zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
// Angle from `from` to `to`, positive when turning by it about axis carries from to to
// (so SignedAngle(+Z, +X, +Y) is +90).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

}  // namespace spn::math
