/*
 * Works out position first, from the body and follow target, then rotation, aimed from that new
 * position. Computed values are written back to the object's transform.
 */
#include "packages/vcam/VirtualCamera.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn {

void VirtualCamera::ComputeState(float deltaTime, bool snap, CameraState& state) {
    if (const Transform* follow = Follow.Get()) {
        state.position = m_Body.Follow(state.position, *follow, deltaTime, snap);
        transform().SetPosition(state.position);
    } else {
        // Read anew on each update, so moving the object by other means moves the view with it.
        state.position = transform().Position();
    }
    if (const Transform* lookAt = LookAt.Get()) {
        state.rotation = m_Aim.Aim(state.rotation, state.position, *lookAt, deltaTime, snap);
        transform().SetRotation(state.rotation);
    } else {
        state.rotation = transform().Rotation();
    }
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::VirtualCamera, [](spn::TypeBuilder<spn::VirtualCamera>& t) {
    using spn::VirtualCamera;
    t.Inherit<spn::VirtualCameraBase>();
    t.Field("m_Body", &VirtualCamera::m_Body);
    t.Field("m_Aim", &VirtualCamera::m_Aim);
})
