/*
 * Gives the math tests two predicates for EXPECT_TRUE, one for vectors and one for rotations,
 * whose failures print both values and the tolerance or angle.
 */
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine/math/Rotations.hpp"

// Near-equality of vectors and rotations that prints the values when it fails.
namespace spn::math::test {

// Measures the straight-line distance, not each component by itself. A NaN fails, because its
// comparison with the tolerance is false.
template <glm::length_t L>
::testing::AssertionResult VecNear(const glm::vec<L, float>& actual, const glm::vec<L, float>& expected,
                                   float tolerance = 1e-5f) {
  if (glm::distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not within " << tolerance
                                       << " of " << glm::to_string(expected);
}

// Compares by the angle between the rotations, so q and -q, which turn things alike, count as
// equal.
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float toleranceDegrees = 1e-3f) {
  const float angle = Angle(actual, expected);
  if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is " << angle << " degrees from "
                                       << glm::to_string(expected);
}

}  // namespace spn::math::test
