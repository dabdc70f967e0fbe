/*
 * Ties a camera's life to the brain system: enabling adds it to the list, disabling takes it off,
 * and the system calls UpdateCameraState in between. That call wraps the derived class's
 * ComputeState, choosing whether to snap and adding the lens.
 */
#include "packages/vcam/VirtualCameraBase.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/vcam/CameraBrainSystem.hpp"

namespace spn {

void VirtualCameraBase::OnEnable() {
    hasState_ = false;
    world().Get<CameraBrainSystem>().AddCamera(*this);
}

void VirtualCameraBase::OnDisable() {
    // TryGet, unlike the Get in OnEnable, allows for the system not being there, in which case
    // there is no list to leave.
    if (auto* system = world().TryGet<CameraBrainSystem>()) system->RemoveCamera(*this);
}

void VirtualCameraBase::UpdateCameraState(float deltaTime) {
    const bool snap = !hasState_;
    if (snap) {
        // A snapping update starts from the object's pose, not from a state left over from
        // earlier.
        state_.position = transform().Position();
        state_.rotation = transform().Rotation();
    }
    ComputeState(deltaTime, snap, state_);
    // Set after ComputeState, so a lens written there would be replaced.
    state_.lens = m_Lens;
    hasState_ = true;
}

bool VirtualCameraBase::TargetsMoveWithPhysics() const {
    for (const Ref<Transform>* target : {&Follow, &LookAt})
        if (const Transform* t = target->Get(); t && t->gameObject().GetComponentInParent<Rigidbody>()) return true;
    return false;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::VirtualCameraBase, [](spn::TypeBuilder<spn::VirtualCameraBase>& t) {
    using spn::VirtualCameraBase;
    t.Field("Priority", &VirtualCameraBase::Priority);
    t.Field("Follow", &VirtualCameraBase::Follow);
    t.Field("LookAt", &VirtualCameraBase::LookAt);
    t.Field("m_Lens", &VirtualCameraBase::m_Lens);
})
