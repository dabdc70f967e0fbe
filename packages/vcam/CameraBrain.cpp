#include "packages/vcam/CameraBrain.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "packages/vcam/CameraBrainSystem.hpp"
#include "packages/vcam/VirtualCameraBase.hpp"

namespace spn {

namespace {

// A camera that came on after this step's camera updates has no view yet: give it one.
void EnsureState(VirtualCameraBase& camera) {
    if (!camera.HasState()) camera.UpdateCameraState(0.0f);
}

}  // namespace

void CameraBrain::OnEnable() {
    // A brain coming (back) on cuts to its first camera: the view it had may be stale.
    active_.Reset();
    blend_.reset();
    hasOutput_ = false;
    pendingBlendTime_ = 0.0f;
    world().Get<CameraBrainSystem>().AddBrain(*this);
}

void CameraBrain::OnDisable() {
    if (auto* system = world().TryGet<CameraBrainSystem>()) system->RemoveBrain(*this);
}

Camera* CameraBrain::OutputCamera() const { return gameObject().GetComponent<Camera>(); }

void CameraBrain::UpdateOutput() {
    const float blendTime = pendingBlendTime_;
    pendingBlendTime_ = 0.0f;
    VirtualCameraBase* best = world().Get<CameraBrainSystem>().Choose();
    if (best == nullptr) {
        // Nothing live: the camera stays where it was.
        active_.Reset();
        blend_.reset();
        return;
    }
    EnsureState(*best);
    VirtualCameraBase* shown = active_.Get();
    if (best != shown) {
        if (hasOutput_ && !m_DefaultBlend.IsCut()) StartBlend(*best, shown);
        else blend_.reset();
        active_ = best;
    } else if (blend_) {
        blend_->elapsed += blendTime;
    }

    CameraState view = best->State();
    if (blend_) {
        VirtualCameraBase* from = blend_->from.Get();
        if (from && from->IsLiveCamera()) {
            EnsureState(*from);
            blend_->fromState = from->State();
        } else {
            blend_->from.Reset();  // gone or off: blend from its last view
        }
        if (blend_->IsComplete()) blend_.reset();
        else view = MixStates(blend_->fromState, view, blend_->Weight());
    }
    output_ = view;
    hasOutput_ = true;
    Write(view);
}

void CameraBrain::StartBlend(VirtualCameraBase& to, VirtualCameraBase* leaving) {
    CameraBlend blend;
    blend.to = &to;
    blend.definition = m_DefaultBlend;
    if (!blend_ && leaving && leaving->IsLiveCamera() && leaving->HasState()) {
        blend.from = leaving;
        blend.fromState = leaving->State();
    } else {
        // A blend cut short, or a camera that went off: start from the view shown now.
        blend.fromState = output_;
    }
    if (blend.definition.style == CameraBlendStyle::Custom && blend.definition.customCurve.empty())
        LogWarning("CameraBrain on '" + transform().Path() +
                   "': the default blend has the Custom style but no customCurve keys; blending linearly");
    blend_ = blend;
}

void CameraBrain::Write(const CameraState& state) {
    transform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = OutputCamera()) {
        camera->fieldOfView = state.lens.FieldOfView;
        camera->nearClipPlane = state.lens.NearClipPlane;
        camera->farClipPlane = state.lens.FarClipPlane;
    } else if (!warnedNoCamera_) {
        warnedNoCamera_ = true;
        LogWarning("CameraBrain on '" + transform().Path() +
                   "' has no Camera on its object; only its transform follows the virtual cameras");
    }
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::CameraBrain, [](spn::TypeBuilder<spn::CameraBrain>& t) {
    using spn::CameraBrain;
    t.Field("m_DefaultBlend", &CameraBrain::m_DefaultBlend);
    t.Field("m_UpdateMethod", &CameraBrain::m_UpdateMethod);
    t.Field("m_BlendUpdateMethod", &CameraBrain::m_BlendUpdateMethod);
})
