/*
 * Checks the vector helpers for blending, stepping and damping towards a target, limiting length,
 * projecting and measuring angles. The tests share only the three unit axes and work with small
 * vectors whose answers can be done by hand. VecNear and EXPECT_NEAR allow for rounding, while
 * EXPECT_EQ marks results that must come back exactly.
 */
#include <gtest/gtest.h>

#include "engine/math/Vectors.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::math {
namespace {

using test::VecNear;

const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

TEST(Vectors, LerpClampsForEveryWidth) {
  const glm::vec3 a(0, 0, 0), b(2, 4, -6);
  EXPECT_TRUE(VecNear(Lerp(a, b, 0.5f), glm::vec3(1, 2, -3)));
  EXPECT_TRUE(VecNear(Lerp(a, b, -1.0f), a));
  EXPECT_TRUE(VecNear(Lerp(a, b, 3.0f), b));
  EXPECT_TRUE(VecNear(LerpUnclamped(a, b, 2.0f), 2.0f * b));
  EXPECT_TRUE(VecNear(Lerp(glm::vec2(0, 1), glm::vec2(1, 0), 2.0f), glm::vec2(1, 0)));
  const glm::vec4 clear(1, 1, 1, 0), red(1, 0, 0, 1);
  EXPECT_TRUE(VecNear(Lerp(clear, red, 0.5f), glm::vec4(1, 0.5f, 0.5f, 0.5f)));
  EXPECT_TRUE(VecNear(Lerp(clear, red, 1.5f), red));
}

TEST(Vectors, MoveTowardsStepsByTheDistanceAndStops) {
  const glm::vec3 target(3, 4, 0);
  glm::vec3 current(0, 0, 0);
  // The target is 5 away, so a step of 2 covers 2/5 of the way: (1.2, 1.6, 0). The next step of 10
  // exceeds the 3 left and must land exactly on the target.
  current = MoveTowards(current, target, 2.0f);
  EXPECT_TRUE(VecNear(current, glm::vec3(1.2f, 1.6f, 0)));
  current = MoveTowards(current, target, 10.0f);
  EXPECT_EQ(current, target);
  EXPECT_EQ(MoveTowards(target, target, 1.0f), target);
  EXPECT_TRUE(VecNear(MoveTowards(glm::vec2(0), glm::vec2(0, -5), 1.0f), glm::vec2(0, -1)));
}

TEST(Vectors, SmoothDampConvergesWithoutOvershoot) {
  const glm::vec3 start(0, 0, 0), target(5, -2, 8);
  glm::vec3 current = start;
  glm::vec3 velocity(40, 0, 0);  // starts moving off the line to the target
  for (int step = 0; step < 500; ++step) {
    current = SmoothDamp(current, target, velocity, 0.3f, 0.02f);
    // The dot product turns negative once current crosses the plane through the target at right
    // angles to the line from start. Sideways drift from the initial velocity does not count.
    ASSERT_GE(glm::dot(target - start, target - current), 0.0f) << "overshot at step " << step;
  }
  EXPECT_TRUE(VecNear(current, target, 1e-3f));

  current = start;
  velocity = glm::vec3(0);
  for (int step = 0; step < 20; ++step) {
    const glm::vec3 next = SmoothDamp(current, target, velocity, 0.5f, 0.02f, 2.0f);
    // A top speed of 2 over 0.02 s allows 0.04 per step; the 1.01 leaves room for rounding.
    EXPECT_LE(Distance(next, current), 2.0f * 0.02f * 1.01f);
    current = next;
  }
}

TEST(Vectors, ClampMagnitudeAndProjectOnPlane) {
  EXPECT_TRUE(VecNear(ClampMagnitude(glm::vec3(0, 3, 4), 2.5f), glm::vec3(0, 1.5f, 2)));
  EXPECT_EQ(ClampMagnitude(glm::vec3(0, 0.3f, 0.4f), 2.5f), glm::vec3(0, 0.3f, 0.4f));
  EXPECT_TRUE(VecNear(ProjectOnPlane(glm::vec3(1, 2, 3), glm::vec3(0, 5, 0)), glm::vec3(1, 0, 3)));
  // A zero normal defines no plane, so the vector comes back unchanged.
  EXPECT_EQ(ProjectOnPlane(glm::vec3(1, 2, 3), glm::vec3(0)), glm::vec3(1, 2, 3));
}

TEST(Vectors, AnglesInDegrees) {
  EXPECT_NEAR(Angle(kZ, kX), 90, 1e-4f);
  EXPECT_NEAR(Angle(kZ, 3.0f * kZ), 0, 1e-4f);
  EXPECT_NEAR(Angle(kZ, -kZ), 180, 1e-4f);
  EXPECT_NEAR(Angle(kX, kX + kY), 45, 1e-4f);
  EXPECT_EQ(Angle(glm::vec3(0), kX), 0);
  // A positive yaw about +Y turns +Z towards +X.
  EXPECT_NEAR(SignedAngle(kZ, kX, kY), 90, 1e-4f);
  EXPECT_NEAR(SignedAngle(kX, kZ, kY), -90, 1e-4f);
  EXPECT_NEAR(SignedAngle(kZ, kX, -kY), -90, 1e-4f);
  EXPECT_FLOAT_EQ(Distance(glm::vec3(1, 1, 1), glm::vec3(1, 4, 5)), 5);
}

}  // namespace
}  // namespace spn::math
