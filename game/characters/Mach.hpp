#pragma once
#include "engine/animation/StateBehaviour.hpp"

namespace spn::game {

// A marker on animator states of the characters' controllers; it does nothing of its own.
class Mach final : public StateBehaviour {};

}  // namespace spn::game
