#include "game/tasks/MouseEvents.hpp"

#include "engine/core/World.hpp"
#include "engine/pointer/ScenePointerEvents.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

// A scene without a HUD has no event system to bring the scene's pointers in.
void MouseEvents::OnEnable() { world().Get<ScenePointerEvents>(); }

void MouseEvents::OnPressDown(PointerEventData&) { mouseDownEvent.Invoke(); }

void MouseEvents::OnPressUp(PointerEventData&) { mouseUpEvent.Invoke(); }

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::MouseEvents, [](spn::TypeBuilder<spn::game::MouseEvents>& t) {
    using spn::game::MouseEvents;
    t.Field("mouseDownEvent", &MouseEvents::mouseDownEvent);
    t.Field("mouseUpEvent", &MouseEvents::mouseUpEvent);
})
