/*
 * Checks the scalar math helpers against tables of inputs and results, with weight on the edges:
 * factors out of range, empty ranges, negative input and angles across 0. The stepping functions,
 * MoveTowards and SmoothDamp, are also run in loops, feeding each result into the next call to
 * show that they arrive without passing the target.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/math/Mathf.hpp"

namespace spn::math {
namespace {

// One row for several functions: t is the factor for Lerp, the value for InverseLerp and the
// largest step for MoveTowards. Repeat and PingPong ignore it.
struct Case3 {
  float a, b, t, expected;
};

TEST(Mathf, LerpClampsTheFactorAtBothEnds) {
  const Case3 cases[] = {
      {0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, -10, 0.5f, 0}, {3, 3, 0.7f, 3},
  };
  for (const Case3& c : cases) EXPECT_FLOAT_EQ(Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, 2), 20);
  EXPECT_FLOAT_EQ(LerpUnclamped(0, 10, -0.5f), -5);
}

TEST(Mathf, InverseLerpAndSmoothStepStayInRange) {
  // For {10, 0, 2.5} the range runs downwards: (2.5 - 10) / (0 - 10) = 0.75. The empty range {4,
  // 4} gives 0 instead of dividing by zero.
  const Case3 inverse[] = {{0, 10, 5, 0.5f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {10, 0, 2.5f, 0.75f}, {4, 4, 9, 0}};
  for (const Case3& c : inverse) EXPECT_FLOAT_EQ(InverseLerp(c.a, c.b, c.t), c.expected);
  // The last row shows the curve: 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
  const Case3 smooth[] = {{0, 10, -1, 0}, {0, 10, 0.5f, 5}, {0, 10, 2, 10}, {0, 1, 0.25f, 0.15625f}};
  for (const Case3& c : smooth) EXPECT_FLOAT_EQ(SmoothStep(c.a, c.b, c.t), c.expected);
}

TEST(Mathf, ClampHandlesBothTypes) {
  EXPECT_FLOAT_EQ(Clamp(1.5f, 0, 1), 1);
  EXPECT_FLOAT_EQ(Clamp(-1.5f, 0, 1), 0);
  EXPECT_FLOAT_EQ(Clamp01(0.3f), 0.3f);
  EXPECT_EQ(Clamp(7, 0, 5), 5);
  EXPECT_EQ(Clamp(-7, 0, 5), 0);
  EXPECT_EQ(Clamp(3, 0, 5), 3);
}

TEST(Mathf, MoveTowardsNeverPassesItsTarget) {
  const Case3 cases[] = {
      {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {0, -1, 5, -1}, {5, 5, 1, 5}, {0, 10, 10, 10},
  };
  for (const Case3& c : cases) EXPECT_FLOAT_EQ(MoveTowards(c.a, c.b, c.t), c.expected);
  float value = 0;
  // Reaches 0.3, 0.6 and 0.9, then stops at 1 on the fourth step; the other three must leave it
  // there.
  for (int i = 0; i < 7; ++i) value = MoveTowards(value, 1, 0.3f);
  EXPECT_FLOAT_EQ(value, 1);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  struct Start {
    float current, target, velocity, smoothTime;
  };
  // The third start already moves at 50 towards a target 1 away, which tempts it to overshoot; the
  // last has no smoothing time at all.
  const Start starts[] = {{0, 10, 0, 0.3f}, {10, -5, 0, 0.1f}, {0, 1, 50, 0.5f}, {0, 100, 0, 0.0f}};
  for (const Start& s : starts) {
    float current = s.current;
    float velocity = s.velocity;
    // Turns "past the target" into a positive product for rising and falling starts alike, so one
    // check serves both.
    const float direction = s.target > s.current ? 1.0f : -1.0f;
    for (int step = 0; step < 500; ++step) {
      current = SmoothDamp(current, s.target, velocity, s.smoothTime, 0.02f);
      ASSERT_LE((current - s.target) * direction, 0.0f) << "overshot at step " << step;
    }
    EXPECT_NEAR(current, s.target, 1e-3f);
  }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndZeroTime) {
  float current = 0;
  float velocity = 0;
  for (int step = 0; step < 50; ++step) {
    // At 5 units per second a step of 0.02 s covers at most 0.1; the factor 1.01 allows for
    // rounding. Fifty steps stay far from 1000, so the limit applies throughout.
    const float next = SmoothDamp(current, 1000, velocity, 0.2f, 0.02f, 5.0f);
    EXPECT_LE(next - current, 5.0f * 0.02f * 1.01f);
    current = next;
  }
  velocity = 3;
  // With no time passed, neither the value nor the velocity may change.
  EXPECT_EQ(SmoothDamp(current, 1000, velocity, 0.2f, 0.0f), current);
  EXPECT_EQ(velocity, 3);
}

TEST(Mathf, RepeatAndPingPongAtBoundaries) {
  // In the last row, adding 3 to -1e-9 rounds to exactly 3 in float, which is outside the range;
  // the result must wrap to 0, hence the strict upper check below.
  const Case3 repeat[] = {{0, 3, 0, 0}, {3, 3, 0, 0}, {4, 3, 0, 1}, {-1, 3, 0, 2}, {7.5f, 2.5f, 0, 0}, {-1e-9f, 3, 0, 0}};
  for (const Case3& c : repeat) {
    const float r = Repeat(c.a, c.b);
    EXPECT_NEAR(r, c.expected, 1e-5f) << "Repeat(" << c.a << ", " << c.b << ")";
    EXPECT_LT(r, c.b);
  }
  const Case3 pingPong[] = {{0, 2, 0, 0}, {1, 2, 0, 1}, {2, 2, 0, 2}, {3, 2, 0, 1}, {4, 2, 0, 0}, {5, 2, 0, 1}, {-1, 2, 0, 1}};
  for (const Case3& c : pingPong) EXPECT_FLOAT_EQ(PingPong(c.a, c.b), c.expected) << "PingPong(" << c.a << ", " << c.b << ")";
  EXPECT_EQ(Repeat(5, 0), 0);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
  struct Case {
    float a, b;
    bool near;
  };
  // The allowed gap grows with the values: 0.5 passes at 1e6 where 0.001 fails at 1. Near zero an
  // absolute allowance takes over, wide enough for 1e-7 but not for 1e-5.
  const Case cases[] = {
      {1, 1 + FLT_EPSILON, true}, {1, 1.001f, false},  {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2, false},
      {0, 1e-7f, true},           {0, 1e-5f, false},   {-3, -3, true},            {1e-20f, -1e-20f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.near) << c.a << " vs " << c.b;
}

TEST(Mathf, SignMapsZeroToOne) {
  EXPECT_EQ(Sign(0), 1);
  EXPECT_EQ(Sign(2), 1);
  EXPECT_EQ(Sign(-0.1f), -1);
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
  // 540 is one full turn plus 180, and an exact half turn is expected as +180, not -180.
  const Case3 delta[] = {{10, 350, 0, -20}, {350, 10, 0, 20}, {0, 180, 0, 180}, {0, 540, 0, 180}, {-720, 90, 0, 90}};
  for (const Case3& c : delta) EXPECT_NEAR(DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " to " << c.b;
  // Compared through DeltaAngle because 0 and 360 are equally right answers here.
  EXPECT_NEAR(DeltaAngle(LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
  EXPECT_NEAR(DeltaAngle(LerpAngle(350, 10, 5), 10), 0, 1e-4f);
  EXPECT_NEAR(MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 30), 10);
  EXPECT_NEAR(Rad2Deg * Deg2Rad, 1, 1e-6f);
}

}  // namespace
}  // namespace spn::math
