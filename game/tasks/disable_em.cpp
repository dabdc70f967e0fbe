/*
 * Start deactivates the whole game object, not just this component, and nothing here activates it
 * again.
 */
#include "game/tasks/disable_em.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

void disable_em::Start() { gameObject().SetActive(false); }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::disable_em, [](spn::TypeBuilder<spn::game::disable_em>&) {})
