#pragma once

#include <cstdint>
#include <glm/glm.hpp>

namespace spn::math {

// The game's one source of randomness: a Mersenne Twister with portable range arithmetic, so
// a seed gives the same sequence on every standard library. Tests seed it to drive the
// game's random branches. Seeded from the clock at first use unless Seed is called first.
// Main thread only, like the rest of the game.
class Random {
 public:
  static void Seed(uint32_t seed);

  // Integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included; the order of the bounds does not matter.
  static float Range(float min, float max);
  // Float in [0, 1], both ends included.
  static float Value();

  static glm::vec3 InsideUnitSphere();
  static glm::vec2 InsideUnitCircle();
  static glm::vec3 OnUnitSphere();
};

}  // namespace spn::math
