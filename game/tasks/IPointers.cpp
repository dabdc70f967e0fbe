#include "game/tasks/IPointers.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn::game {

void IPointers::OnPointerDown(PointerEventData&) { mouseButtonDownTask.Invoke(); }

// The UI sends the release to the element that took the press, wherever the pointer is then.
void IPointers::OnPointerUp(PointerEventData&) { mouseButtonUpTask.Invoke(); }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::IPointers, [](spn::TypeBuilder<spn::game::IPointers>& t) {
    using spn::game::IPointers;
    t.Field("mouseButtonDownTask", &IPointers::mouseButtonDownTask);
    t.Field("mouseButtonUpTask", &IPointers::mouseButtonUpTask);
})
