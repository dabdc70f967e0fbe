#pragma once
#include <array>

#include "engine/reflect/EnumNames.hpp"

namespace spn {

// How Rigidbody::AddForce and AddTorque read their vector:
// - Force: a continuous force (newtons), applied over the next physics step, scaled by 1/mass;
// - Acceleration: a continuous acceleration, applied over the next step, whatever the mass;
// - Impulse: an instant change of momentum, scaled by 1/mass;
// - VelocityChange: an instant change of velocity, whatever the mass.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

constexpr auto EnumNames(ForceMode) {
    return std::to_array<EnumName<ForceMode>>({{"Force", ForceMode::Force},
                                               {"Acceleration", ForceMode::Acceleration},
                                               {"Impulse", ForceMode::Impulse},
                                               {"VelocityChange", ForceMode::VelocityChange}});
}

}  // namespace spn
