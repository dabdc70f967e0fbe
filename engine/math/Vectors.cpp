/*
 * Steps, shortens, eases and measures float vectors. The templates are defined here rather than in
 * the header, so other translation units link against the explicit instantiations further down.
 * SmoothDamp bounds its gap to the target with ClampMagnitude, and SignedAngle takes its size from
 * Angle and its side from the cross product.
 */
#include "engine/math/Vectors.hpp"

#include <algorithm>
#include <cmath>

namespace spn::math {

template <glm::length_t L>
Vec<L> MoveTowards(const Vec<L>& current, const Vec<L>& target, float maxDistance) {
  const Vec<L> delta = target - current;
  const float distance = glm::length(delta);
  // The zero test matters for a negative maxDistance, which the first test lets through:
  // coinciding points would then divide by zero.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta * (maxDistance / distance);
}

template <glm::length_t L>
Vec<L> ClampMagnitude(const Vec<L>& v, float maxLength) {
  const float lengthSquared = glm::dot(v, v);
  // Squares are compared, so only a vector that is too long pays for the root; an infinite
  // maxLength returns v as it is.
  if (lengthSquared <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(lengthSquared));
}

template <glm::length_t L>
Vec<L> SmoothDamp(const Vec<L>& current, const Vec<L>& target, Vec<L>& velocity, float smoothTime,
                  float deltaTime, float maxSpeed) {
  // Written as a negation so that a NaN deltaTime returns here too.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) and stays between 0 and 1 however long the frame: x = 1 gives 1 / 2.715,
  // about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vec<L> change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vec<L> clampedTarget = current - change;

  const Vec<L> temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  Vec<L> output = clampedTarget + (change + temp) * decay;

  // Past the target along the approach direction: stop on it.
  if (glm::dot(target - current, output - target) > 0.0f) {
    output = target;
    velocity = Vec<L>(0.0f);
  }
  return output;
}

template Vec<2> MoveTowards<2>(const Vec<2>&, const Vec<2>&, float);
template Vec<3> MoveTowards<3>(const Vec<3>&, const Vec<3>&, float);
template Vec<2> ClampMagnitude<2>(const Vec<2>&, float);
template Vec<3> ClampMagnitude<3>(const Vec<3>&, float);
template Vec<2> SmoothDamp<2>(const Vec<2>&, const Vec<2>&, Vec<2>&, float, float, float);
template Vec<3> SmoothDamp<3>(const Vec<3>&, const Vec<3>&, Vec<3>&, float, float, float);

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
  const float normalSquared = glm::dot(planeNormal, planeNormal);
  // Dividing by the squared length lets callers pass a normal of any length, but not one near
  // zero.
  if (normalSquared < 1e-12f) return v;
  return v - planeNormal * (glm::dot(v, planeNormal) / normalSquared);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
  // atan2 of |cross| and dot stays accurate near 0 and 180 where acos does not.
  return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

}  // namespace spn::math
