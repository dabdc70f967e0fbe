#include "game/tasks/Drag_Object.hpp"

#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/pointer/ScenePointerEvents.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "game/tasks/HoldSpot.hpp"

namespace spn::game {

// Presses on scene objects reach it even in a scene without UI.
void Drag_Object::Awake() { world().Get<ScenePointerEvents>(); }

void Drag_Object::Start() { cam = Camera::Main(world()); }

// A press that outlives the component (switched off as the part is placed) never hears its
// release, which would leave it held for good once it is switched on again.
void Drag_Object::OnDisable() { inUse = false; }

void Drag_Object::OnPressDown(PointerEventData& eventData) {
    inUse = true;
    eventDownTask.Invoke();
    const Camera* main = Camera::Main(world());
    if (!main) return;
    screenPoint = main->WorldToScreenPoint(transform().Position());
    offset = transform().Position() - main->ScreenToWorldPoint(eventData.position.x, eventData.position.y, screenPoint.z);
}

void Drag_Object::OnPressHeld(PointerEventData& eventData) {
    const Camera* main = Camera::Main(world());
    if (!main) return;
    transform().SetPosition(main->ScreenToWorldPoint(eventData.position.x, eventData.position.y, screenPoint.z) + offset);
}

void Drag_Object::OnPressUp(PointerEventData&) {
    inUse = false;
    eventUpTask.Invoke();
}

void Drag_Object::LateUpdate() {
    if (!inUse && cam) GlideToHoldSpot(transform(), *cam, Screen_Offset, time, world().time.deltaTime);
    if (lookAtTarget) transform().LookAt(*lookAtTarget);
}

void Drag_Object::ChangeRotation(Transform* target) {
    if (target) transform().SetRotation(target->Rotation());
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Drag_Object, [](spn::TypeBuilder<spn::game::Drag_Object>& t) {
    using spn::game::Drag_Object;
    t.Field("screenPoint", &Drag_Object::screenPoint);
    t.Field("offset", &Drag_Object::offset);
    t.Field("eventDownTask", &Drag_Object::eventDownTask);
    t.Field("eventUpTask", &Drag_Object::eventUpTask);
    t.Field("inUse", &Drag_Object::inUse);
    t.Field("Screen_Offset", &Drag_Object::Screen_Offset);
    t.Field("cam", &Drag_Object::cam);
    t.Field("time", &Drag_Object::time);
    t.Field("lookAtTarget", &Drag_Object::lookAtTarget);
    t.Operation("ChangeRotation", &Drag_Object::ChangeRotation);
})
