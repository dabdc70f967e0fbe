/*
 * Checks the quaternion helpers by what their rotations do to the axes and by the angle between
 * results, rather than by comparing components. That matters because one rotation has two
 * quaternions, q and -q, and many sets of Euler angles. Most cases are quarter turns, whose
 * results can be read off the axes.
 */
#include <gtest/gtest.h>

#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::math {
namespace {

using test::SameRotation;
using test::VecNear;

const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
// The constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1, 0, 0, 0);

TEST(Rotations, EulerFollowsTheWorldAxes) {
  struct Case {
    glm::vec3 euler, input, expected;
  };
  // Tracing {90, 90, 0}: the pitch about X leaves kX alone, then the yaw takes it to -kZ. With the
  // yaw first, the pitch would carry it on to kY.
  const Case cases[] = {
      {{0, 90, 0}, kZ, kX},   // yaw turns forward to right
      {{90, 0, 0}, kZ, -kY},  // pitch turns forward to down
      {{0, 0, 90}, kX, kY},   // roll about +Z turns right to up
      // Z, then X, then Y: other orders send these elsewhere.
      {{90, 90, 0}, kX, -kZ},
      {{0, 90, 90}, kX, kY},
      {{90, 0, 90}, kX, kZ},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(VecNear(Euler(c.euler) * c.input, c.expected)) << glm::to_string(c.euler);
}

TEST(Rotations, EulerAnglesRoundTrip) {
  // At a pitch of 90 or -90, yaw and roll turn about the same line, so the angles that come back
  // may differ from those given. The tiny negative ones must wrap to just under 360.
  const glm::vec3 angles[] = {
      {0, 0, 0},      {30, 45, 60},   {-30, 200, 10}, {89.9f, 10, 20}, {90, 30, 40}, {-90, 0, 70},
      {270.5f, 359.9f, 0.1f}, {45, -45, 180}, {180, 0, 0}, {120, 250, 300}, {-0.001f, 0, -0.001f},
  };
  for (const glm::vec3& a : angles) {
    const glm::quat q = Euler(a);
    const glm::vec3 back = EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f) << glm::to_string(a);
      EXPECT_LT(back[i], 360.0f) << glm::to_string(a);
    }
    // Compares rotations, not angles, for that reason.
    EXPECT_TRUE(SameRotation(Euler(back), q, 0.01f)) << glm::to_string(a) << " came back as " << glm::to_string(back);
  }
  // Away from straight up and down the angles themselves come back.
  EXPECT_TRUE(VecNear(EulerAngles(Euler({30, 45, 60})), glm::vec3(30, 45, 60), 1e-3f));
  // Negative angles return in the range from 0 to 360: -30 as 330 and -160 as 200.
  EXPECT_TRUE(VecNear(EulerAngles(Euler({-30, -160, 10})), glm::vec3(330, 200, 10), 1e-3f));
}

TEST(Rotations, LookRotationInLeftHandedAxes) {
  EXPECT_TRUE(SameRotation(LookRotation(kZ), kIdentity));
  EXPECT_TRUE(SameRotation(LookRotation(kX), Euler({0, 90, 0})));
  EXPECT_TRUE(SameRotation(LookRotation(-kZ), Euler({0, 180, 0})));
  const glm::vec3 direction(1, -2, 3);
  const glm::quat q = LookRotation(direction);
  EXPECT_TRUE(VecNear(Forward(q), glm::normalize(direction)));
  // A level right axis and an up axis above the horizon mean the view has no roll.
  EXPECT_NEAR(Right(q).y, 0, 1e-5f);
  EXPECT_GT(Up(q).y, 0);
  // Degenerate inputs still give a unit rotation.
  EXPECT_TRUE(VecNear(Forward(LookRotation(kY)), kY));
  EXPECT_TRUE(VecNear(Forward(LookRotation(-2.0f * kY)), -kY));
  // A zero vector has no direction, so the identity is returned.
  EXPECT_TRUE(SameRotation(LookRotation(glm::vec3(0)), kIdentity));
}

TEST(Rotations, SlerpAndLerpClampAndTakeTheShortWay) {
  const glm::quat yaw90 = Euler({0, 90, 0});
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, yaw90, 0.5f), Euler({0, 45, 0})));
  // -yaw90 is the same rotation with its signs flipped; blending towards it unadjusted would take
  // the long way round.
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, -yaw90, 0.5f), Euler({0, 45, 0})));
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, yaw90, -1.0f), kIdentity));
  EXPECT_TRUE(SameRotation(Slerp(kIdentity, yaw90, 2.0f), yaw90));
  EXPECT_TRUE(SameRotation(Lerp(kIdentity, -yaw90, 0.5f), Euler({0, 45, 0})));
  EXPECT_TRUE(SameRotation(Lerp(kIdentity, yaw90, 7.0f), yaw90));
  // A plain blend of the components would have a length of about 0.94, so Lerp has to normalize.
  EXPECT_NEAR(glm::length(Lerp(kIdentity, yaw90, 0.3f)), 1, 1e-6f);
}

TEST(Rotations, RotateTowardsAngleAndConstruction) {
  const glm::quat yaw90 = Euler({0, 90, 0});
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, yaw90, 30), Euler({0, 30, 0})));
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, yaw90, 120), yaw90));
  // A negative step stays put instead of turning away from the target.
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, yaw90, -5), kIdentity));
  EXPECT_NEAR(Angle(kIdentity, yaw90), 90, 1e-3f);
  EXPECT_NEAR(Angle(yaw90, -yaw90), 0, 1e-3f);
  EXPECT_NEAR(Angle(Euler({0, 0, 10}), Euler({0, 0, 350})), 20, 1e-3f);

  // The axis need not have unit length; without any axis, as in the next check, nothing turns.
  EXPECT_TRUE(SameRotation(AngleAxis(90, 2.0f * kY), yaw90));
  EXPECT_TRUE(SameRotation(AngleAxis(90, glm::vec3(0)), kIdentity));
  EXPECT_TRUE(SameRotation(FromToRotation(kZ, 5.0f * kX), yaw90));
  // Opposite directions leave the turning axis open, so only where kZ ends up is checked.
  EXPECT_TRUE(VecNear(FromToRotation(kZ, -kZ) * kZ, -kZ));
  EXPECT_TRUE(SameRotation(Inverse(yaw90) * yaw90, kIdentity));

  EXPECT_TRUE(VecNear(Forward(yaw90), kX));
  EXPECT_TRUE(VecNear(Right(yaw90), -kZ));
  EXPECT_TRUE(VecNear(Up(yaw90), kY));
}

}  // namespace
}  // namespace spn::math
