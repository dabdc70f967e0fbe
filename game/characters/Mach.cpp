/*
 * Registers an animator state behaviour with no fields or operations.
 */
#include "game/characters/Mach.hpp"

SPN_REGISTER_STATE_BEHAVIOUR(spn::game::Mach, [](spn::TypeBuilder<spn::game::Mach>&) {})
