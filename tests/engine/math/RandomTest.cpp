/*
 * Checks the shared random generator for repeatable sequences, exact mapping of raw outputs, and
 * bounds. Its state is static, so each test seeds it first and does not depend on what ran before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/math/Random.hpp"

namespace spn::math {
namespace {

// Interleaves the kinds of draw so that the comparison covers how they share one sequence, not
// just each kind alone.
std::vector<float> MixedDraws() {
  std::vector<float> draws;
  for (int i = 0; i < 20; ++i) {
    draws.push_back(static_cast<float>(Random::Range(0, 1000)));
    draws.push_back(Random::Range(-5.0f, 5.0f));
    draws.push_back(Random::Value());
    draws.push_back(Random::InsideUnitSphere().x);
  }
  return draws;
}

TEST(Random, ASeedRepeatsItsSequence) {
  Random::Seed(1234);
  const std::vector<float> first = MixedDraws();
  Random::Seed(1234);
  EXPECT_EQ(MixedDraws(), first);
  Random::Seed(1235);
  EXPECT_NE(MixedDraws(), first);
}

TEST(Random, SequenceIsTheSameOnEveryPlatform) {
  // The first outputs of a Mersenne Twister seeded with 42 are fixed by the standard:
  // 1608637542, 3421126067, 4083286876; the ranges must map them with plain arithmetic.
  Random::Seed(42);
  // Each of these calls uses up one output, so their order is part of the test. Here the result is
  // 2.
  EXPECT_EQ(Random::Range(0, 10), 1608637542 % 10);
  // 3421126067 % 200 is 67, which gives -33.
  EXPECT_EQ(Random::Range(-100, 100), -100 + static_cast<int>(3421126067u % 200));
  // Dropping 8 bits leaves 24, whose largest value is 16777215, so the result can reach 1 itself.
  EXPECT_FLOAT_EQ(Random::Value(), static_cast<float>(4083286876u >> 8) / 16777215.0f);
}

TEST(Random, IntegerRangeExcludesItsUpperBound) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = Random::Range(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(9, 10), 9);
  // The width of this range, 4294967295, does not fit in an int.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangesStayInsideTheirBounds) {
  Random::Seed(99);
  // Start at the opposite ends, so the first draws replace them.
  float low = 1, high = 0;
  for (int i = 0; i < 2000; ++i) {
    const float value = Random::Value();
    low = std::min(low, value);
    high = std::max(high, value);
    // Bounds given in reverse must still yield values between them.
    const float ranged = Random::Range(2.0f, -3.0f);
    ASSERT_GE(ranged, -3.0f);
    ASSERT_LE(ranged, 2.0f);
  }
  EXPECT_GE(low, 0.0f);
  EXPECT_LE(high, 1.0f);
  EXPECT_LT(low, 0.01f);
  EXPECT_GT(high, 0.99f);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
  Random::Seed(5);
  // Opposite points cancel out, so the mean of an evenly filled ball lies near 0; points from one
  // half only would average about 0.375 away.
  glm::vec3 sum(0);
  for (int i = 0; i < 2000; ++i) {
    const glm::vec3 inside = Random::InsideUnitSphere();
    ASSERT_LE(glm::length(inside), 1.0f);
    sum += inside;
    ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f);
    ASSERT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
  }
  // Spread over the whole ball, not one side of it.
  EXPECT_LT(glm::length(sum / 2000.0f), 0.05f);
}

}  // namespace
}  // namespace spn::math
