/*
 * Deactivates its object by a delayed call that names NOW as text, so a rename must change that
 * string too.
 */
#include "game/frontend/load.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

void load::Start() { Invoke("NOW", 3.0f); }

void load::NOW() { gameObject().SetActive(false); }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::load,
                       [](spn::TypeBuilder<spn::game::load>& t) { t.Operation("NOW", &spn::game::load::NOW); })
