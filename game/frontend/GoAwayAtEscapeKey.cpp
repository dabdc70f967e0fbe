/*
 * Polls for the release of Escape at each update and then deactivates the object it sits on;
 * showing that object again is left to other code.
 */
#include "game/frontend/GoAwayAtEscapeKey.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/touchinput/TouchInput.hpp"

namespace spn::game {

void GoAwayAtEscapeKey::Update() {
    if (TouchInput::GetKeyUp(world(), KeyCode::Escape)) gameObject().SetActive(false);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::GoAwayAtEscapeKey, [](spn::TypeBuilder<spn::game::GoAwayAtEscapeKey>&) {})
