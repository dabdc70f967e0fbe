#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The vector Angle must be in sight wherever the rotation one is: a quaternion converts
// implicitly from a vec3 of Euler angles, so Angle(vec3, vec3) would otherwise quietly
// measure two rotations.
#include "engine/math/Vectors.hpp"

// Rotations in the world's left-handed axes (+X right, +Y up, +Z forward). Euler angles are
// degrees applied Z (roll), then X (pitch), then Y (yaw): rotation = qY * qX * qZ. A positive
// yaw turns +Z towards +X, a positive pitch turns +Z towards -Y, a positive roll turns +X
// towards +Y.
namespace spn::math {

glm::quat Euler(const glm::vec3& degrees);
// Euler angles of q, each in [0, 360), such that Euler(EulerAngles(q)) is the rotation q.
// Looking straight up or down, the roll is folded into the yaw and returned as 0.
glm::vec3 EulerAngles(const glm::quat& q);

// Rotation that turns +Z to forward and keeps +Y as close to up as it can. Identity for a zero
// forward; when forward is parallel to up, the shortest turn from +Z to forward.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

// Rotation of degrees about axis; identity for a zero axis.
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Shortest rotation carrying the direction of from to that of to; identity for zero vectors.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat Inverse(const glm::quat& q);

// Both take the short way round; t is clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
// Turns from towards to by at most maxDegrees without passing it; a negative step stays put.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// Angle in degrees, in [0, 180], of the rotation carrying a to b.
float Angle(const glm::quat& a, const glm::quat& b);

glm::vec3 Forward(const glm::quat& q);
glm::vec3 Right(const glm::quat& q);
glm::vec3 Up(const glm::quat& q);

}  // namespace spn::math
