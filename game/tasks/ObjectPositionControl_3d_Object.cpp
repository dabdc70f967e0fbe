/*
 * Looks up the main camera once, in Start, then on every Update hands this object's transform to
 * GlideToHoldSpot together with the viewport offset, the glide rate and the frame time.
 */
#include "game/tasks/ObjectPositionControl_3d_Object.hpp"

#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "game/tasks/HoldSpot.hpp"

namespace spn::game {

void ObjectPositionControl_3d_Object::Start() { cam = Camera::Main(world()); }

void ObjectPositionControl_3d_Object::Update() {
    // Update never repeats the lookup, so if Start found no main camera the object stays where it
    // is until cam is set.
    if (cam) GlideToHoldSpot(transform(), *cam, Screen_Offset, time, world().time.deltaTime);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ObjectPositionControl_3d_Object,
                       [](spn::TypeBuilder<spn::game::ObjectPositionControl_3d_Object>& t) {
                           using spn::game::ObjectPositionControl_3d_Object;
                           t.Field("Screen_Offset", &ObjectPositionControl_3d_Object::Screen_Offset);
                           t.Field("cam", &ObjectPositionControl_3d_Object::cam);
                           t.Field("time", &ObjectPositionControl_3d_Object::time);
                       })
