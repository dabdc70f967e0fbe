#include "engine/math/Random.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace spn::math {
namespace {

struct Source {
  std::mt19937 engine;
  bool seeded = false;
};

Source& TheSource() {
  static Source source;
  return source;
}

std::mt19937& Engine() {
  Source& source = TheSource();
  if (!source.seeded) {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    source.engine.seed(static_cast<uint32_t>(ticks ^ (ticks >> 32)));
    source.seeded = true;
  }
  return source.engine;
}

// One full 32-bit draw; mt19937's output sequence is fixed by the standard.
uint32_t Draw() { return static_cast<uint32_t>(Engine()()); }

}  // namespace

void Random::Seed(uint32_t seed) {
  Source& source = TheSource();
  source.engine.seed(seed);
  source.seeded = true;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the top draws that would make some values more likely than others.
  constexpr uint64_t drawCount = uint64_t{1} << 32;
  const uint64_t limit = drawCount - drawCount % span;
  uint64_t draw = Draw();
  while (draw >= limit) draw = Draw();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  // Two statements so no compiler fuses them into one multiply-add and changes the result.
  const float offset = (max - min) * Value();
  const float value = min + offset;
  // The sum can round one step past the far bound.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly, so 0 and 1 are both reachable.
  constexpr float top = static_cast<float>((1u << 24) - 1u);
  return static_cast<float>(Draw() >> 8) / top;
}

glm::vec3 Random::InsideUnitSphere() {
  // Rejection from the cube keeps the spread uniform and the arithmetic portable.
  for (;;) {
    // Drawn one per statement: argument evaluation order differs between compilers.
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const float z = Range(-1.0f, 1.0f);
    const glm::vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 Random::InsideUnitCircle() {
  for (;;) {
    const float x = Range(-1.0f, 1.0f);
    const float y = Range(-1.0f, 1.0f);
    const glm::vec2 p(x, y);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    const glm::vec3 p = InsideUnitSphere();
    const float lengthSquared = glm::dot(p, p);
    // Points near the centre have no reliable direction.
    if (lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
  }
}

}  // namespace spn::math
