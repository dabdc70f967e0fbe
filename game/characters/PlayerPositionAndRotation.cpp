/*
 * Copies a spot's world position and rotation onto this object, through an operation registered by
 * name.
 */
#include "game/characters/PlayerPositionAndRotation.hpp"

#include "engine/core/Transform.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

// A null spot leaves the object where it is.
void PlayerPositionAndRotation::SetPlayerPosition(Transform* t) {
    if (t) transform().SetPositionAndRotation(t->Position(), t->Rotation());
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::PlayerPositionAndRotation,
                       [](spn::TypeBuilder<spn::game::PlayerPositionAndRotation>& t) {
                           t.Operation("SetPlayerPosition", &spn::game::PlayerPositionAndRotation::SetPlayerPosition);
                       })
