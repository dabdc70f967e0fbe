#include "engine/math/Rotations.hpp"

#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/math/Mathf.hpp"

namespace spn::math {
namespace {

constexpr glm::vec3 kRight(1.0f, 0.0f, 0.0f);
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr glm::vec3 kForward(0.0f, 0.0f, 1.0f);

float WrapDegrees(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  // A tiny negative angle wraps to 360 once rounded to float; keep the range half-open.
  const float rounded = static_cast<float>(wrapped);
  return rounded >= 360.0f ? 0.0f : rounded;
}

}  // namespace

glm::quat Euler(const glm::vec3& degrees) {
  const glm::quat pitch = glm::angleAxis(degrees.x * Deg2Rad, kRight);
  const glm::quat yaw = glm::angleAxis(degrees.y * Deg2Rad, kUp);
  const glm::quat roll = glm::angleAxis(degrees.z * Deg2Rad, kForward);
  return yaw * pitch * roll;
}

glm::vec3 EulerAngles(const glm::quat& q) {
  // In double: the pitch is ill-conditioned near +-90 and floats lose the roll there.
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
  const glm::dvec3& right = m[0];
  const glm::dvec3& up = m[1];
  const glm::dvec3& forward = m[2];
  // forward = (cos p sin y, -sin p, cos p cos y); right.y = sin r cos p; up.y = cos r cos p.
  const double horizontal = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  const double pitch = std::atan2(-forward.y, horizontal);
  double yaw = 0.0;
  double roll = 0.0;
  if (horizontal > 1e-9) {
    yaw = std::atan2(forward.x, forward.z);
    roll = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis, so roll is 0 and
    // right = (cos y, 0, -sin y).
    yaw = std::atan2(-right.z, right.x);
  }
  constexpr double toDegrees = 180.0 / 3.14159265358979323846;
  return glm::vec3(WrapDegrees(pitch * toDegrees),
                   WrapDegrees(yaw * toDegrees),
                   WrapDegrees(roll * toDegrees));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float forwardSquared = glm::dot(forward, forward);
  if (forwardSquared < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 direction = forward / std::sqrt(forwardSquared);
  const glm::vec3 side = glm::cross(up, direction);
  if (glm::dot(side, side) < 1e-12f) return FromToRotation(kForward, direction);
  return glm::normalize(glm::quatLookAtLH(direction, up));
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
  const float axisSquared = glm::dot(axis, axis);
  if (axisSquared < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(degrees * Deg2Rad, axis / std::sqrt(axisSquared));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const float fromSquared = glm::dot(from, from);
  const float toSquared = glm::dot(to, to);
  if (fromSquared < 1e-12f || toSquared < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::normalize(glm::rotation(from / std::sqrt(fromSquared), to / std::sqrt(toSquared)));
}

glm::quat Inverse(const glm::quat& q) { return glm::inverse(q); }

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
  t = Clamp01(t);
  const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + end * t);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= maxDegrees) return to;
  return Slerp(from, to, maxDegrees / angle);
}

float Angle(const glm::quat& a, const glm::quat& b) {
  // Half-angle from atan2 of the vector part and |w|: accurate for small angles, and |w|
  // picks the short way for either sign of the quaternion.
  const glm::quat d = glm::conjugate(a) * b;
  const float halfAngle = std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::fabs(d.w));
  return 2.0f * halfAngle * Rad2Deg;
}

glm::vec3 Forward(const glm::quat& q) { return q * kForward; }
glm::vec3 Right(const glm::quat& q) { return q * kRight; }
glm::vec3 Up(const glm::quat& q) { return q * kUp; }

}  // namespace spn::math
