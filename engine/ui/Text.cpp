/*
 * Registers the label with reflection: text, size and alignment, added to what Graphic brings.
 */
#include "engine/ui/Text.hpp"

#include "engine/reflect/Registry.hpp"

SPN_REGISTER_COMPONENT(spn::Text, [](spn::TypeBuilder<spn::Text>& t) {
    using spn::Text;
    t.Inherit<spn::Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
})
