#include "packages/ik/TwoBoneSolve.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/math/Rotations.hpp"

namespace spn {

namespace {

constexpr float kTiny = 1e-5f;

// The part of `v` at right angles to the unit vector `axis`, normalised; zero when none is left.
glm::vec3 Perpendicular(const glm::vec3& v, const glm::vec3& axis) {
    const glm::vec3 p = v - axis * glm::dot(v, axis);
    const float length = glm::length(p);
    return length > kTiny ? p / length : glm::vec3(0.0f);
}

// Turns `bone` in world space so that the direction from its position to `from` becomes the
// direction to `to`.
void Aim(Transform& bone, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 origin = bone.Position();
    const glm::quat turn = math::FromToRotation(from - origin, to - origin);
    bone.SetRotation(turn * bone.Rotation());
}

}  // namespace

void SolveTwoBone(Transform& upper, Transform& mid, Transform& end, const glm::vec3& goal,
                  const glm::vec3& fallbackBend) {
    const glm::vec3 p0 = upper.Position();
    const glm::vec3 p1 = mid.Position();
    const glm::vec3 p2 = end.Position();
    const float a = glm::distance(p0, p1);
    const float b = glm::distance(p1, p2);
    const float reach = glm::distance(p0, goal);
    if (a < kTiny || b < kTiny || reach < kTiny) return;
    const glm::vec3 axis = (goal - p0) / reach;

    // The bend direction: where the middle joint sits off the line from the upper joint to the
    // end now, else the fallback, else any direction across the limb.
    const glm::vec3 current = p2 - p0;
    glm::vec3 bend = glm::length(current) > kTiny ? Perpendicular(p1 - p0, glm::normalize(current)) : glm::vec3(0.0f);
    bend = Perpendicular(bend, axis);
    if (bend == glm::vec3(0.0f)) bend = Perpendicular(fallbackBend, axis);
    if (bend == glm::vec3(0.0f)) bend = Perpendicular(glm::vec3(0, 1, 0), axis);
    if (bend == glm::vec3(0.0f)) bend = Perpendicular(glm::vec3(0, 0, 1), axis);

    // Law of cosines for the angle at the upper joint; out of reach the limb is held straight.
    glm::vec3 midGoal = p0 + axis * a;
    if (reach < a + b) {
        const float d = std::max(reach, std::abs(a - b) + kTiny);
        const float cosUpper = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
        const float sinUpper = std::sqrt(std::max(0.0f, 1.0f - cosUpper * cosUpper));
        midGoal = p0 + axis * (a * cosUpper) + bend * (a * sinUpper);
    }

    Aim(upper, p1, midGoal);
    Aim(mid, end.Position(), goal);
}

}  // namespace spn
