/*
 * Registers the prop list under the field name "props".
 */
#include "game/core/PlayerProps.hpp"

#include "engine/reflect/Registry.hpp"

SPN_REGISTER_COMPONENT(spn::game::PlayerProps, [](spn::TypeBuilder<spn::game::PlayerProps>& t) {
    t.Field("props", &spn::game::PlayerProps::props);
})
