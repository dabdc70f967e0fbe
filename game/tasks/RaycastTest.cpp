/*
 * Casts a ray from the camera each frame and, when it meets an object on the list, turns constant
 * highlighting on for the whole list. Watches decides whether the hit counts; Update does the rest
 * and keeps no state of its own, so the work repeats on each frame the object stays in view.
 */
#include "game/tasks/RaycastTest.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "packages/highlight/Highlighter.hpp"

namespace spn::game {

bool RaycastTest::Watches(const GameObject& object) const {
    // Matches by address, so an equal name does not count, and an empty entry gives null and
    // matches nothing.
    return std::any_of(objects.begin(), objects.end(), [&](const Ref<GameObject>& o) { return o.Get() == &object; });
}

void RaycastTest::Update() {
    const Camera* view = cam.Get();
    if (!view) return;
    RaycastHit hit;
    // Every collider, zones included: a watched object may be a trigger.
    if (!world().Get<PhysicsWorld>().Raycast(view->transform().Position(), view->transform().Forward(), hit,
                                             rayDistance, kAllLayers, true))
        return;
    const Collider* seen = hit.collider.Get();
    if (!seen || !Watches(seen->gameObject())) return;
    // Logged again on every frame the ray stays on a listed object.
    Log(seen->gameObject().name);
    for (const Ref<GameObject>& entry : objects) {
        GameObject* object = entry.Get();
        if (!object) continue;
        Highlighter* highlight = object->GetComponent<Highlighter>();
        if (!highlight) highlight = &object->AddComponent<Highlighter>();
        // Update comes back here each frame while the object is in view, so a highlighter that is
        // already constant is left alone.
        if (!highlight->isConstant()) highlight->ConstantOn();
    }
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::RaycastTest, [](spn::TypeBuilder<spn::game::RaycastTest>& t) {
    using spn::game::RaycastTest;
    t.Field("rayDistance", &RaycastTest::rayDistance);
    t.Field("cam", &RaycastTest::cam);
    t.Field("objects", &RaycastTest::objects);
})
