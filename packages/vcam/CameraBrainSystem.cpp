/*
 * Runs camera updates in two kinds of pass, fixed and late, each opened by raising pass_. For a
 * ticked brain, blend time is added first, then the cameras its update method calls for are moved,
 * then the view is written, so the output works from fresh camera states. Cameras stamped with the
 * current pass are skipped, which lets several brains share one update. Choose and LiveCameras
 * filter the same list by whether a camera still exists and is live.
 */
#include "packages/vcam/CameraBrainSystem.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "packages/vcam/VirtualCameraBase.hpp"

namespace spn {

void CameraBrainSystem::Run(World& world, FrameStep step) {
    if (step == FrameStep::FixedCameraRigs)
        RunFixedStep(world.time.fixedDeltaTime);
    else
        RunLate(world.time.deltaTime);
}

void CameraBrainSystem::AddCamera(VirtualCameraBase& camera) {
    // Removing first keeps one entry per camera; one added again goes to the end with a higher
    // count and so wins ties.
    RemoveCamera(camera);
    cameras_.push_back({Ref<VirtualCameraBase>(&camera), ++comingsOn_});
}

void CameraBrainSystem::RemoveCamera(VirtualCameraBase& camera) {
    // Entries whose camera is gone are swept out along the way.
    std::erase_if(cameras_, [&](const LiveCamera& c) { return !c.camera || c.camera.Get() == &camera; });
}

VirtualCameraBase* CameraBrainSystem::Choose() const {
    const LiveCamera* best = nullptr;
    for (const LiveCamera& c : cameras_) {
        const VirtualCameraBase* camera = c.camera.Get();
        if (!camera || !camera->IsLiveCamera()) continue;
        // With priorities 10 and 10 that came on 3rd and 5th, the 5th wins; a 12 that came on 1st
        // beats both.
        if (!best || camera->Priority > best->camera->Priority ||
            (camera->Priority == best->camera->Priority && c.since > best->since))
            best = &c;
    }
    return best ? best->camera.Get() : nullptr;
}

std::vector<VirtualCameraBase*> CameraBrainSystem::LiveCameras() const {
    std::vector<VirtualCameraBase*> out;
    for (const LiveCamera& c : cameras_)
        if (VirtualCameraBase* camera = c.camera.Get(); camera && camera->IsLiveCamera()) out.push_back(camera);
    return out;
}

void CameraBrainSystem::UpdateCameras(float deltaTime, Which which) {
    // A camera update reads input and moves transforms only, but take a snapshot all the same.
    updating_.clear();
    for (const LiveCamera& c : cameras_) updating_.push_back(c.camera);
    for (const Ref<VirtualCameraBase>& ref : updating_) {
        VirtualCameraBase* camera = ref.Get();
        // Without the stamp a second brain would advance damping twice. pass_ is raised before
        // use, so a new camera's 0 doesn't match it.
        if (!camera || !camera->IsLiveCamera() || camera->lastPass_ == pass_) continue;
        // Filtered before stamping, so a camera passed over for one brain can still be moved for
        // another in the same pass.
        if (which != Which::All && camera->TargetsMoveWithPhysics() != (which == Which::MovedByPhysics)) continue;
        camera->lastPass_ = pass_;
        camera->UpdateCameraState(deltaTime);
    }
    updating_.clear();
}

void CameraBrainSystem::RunLate(float deltaTime) {
    ++pass_;
    brains_.Tick([&](CameraBrain& brain) {
        if (brain.m_BlendUpdateMethod == BrainBlendUpdateMethod::LateUpdate) brain.AddBlendTime(deltaTime);
        switch (brain.m_UpdateMethod) {
            case BrainUpdateMethod::FixedUpdate: return;  // written in the fixed steps
            case BrainUpdateMethod::LateUpdate: UpdateCameras(deltaTime, Which::All); break;
            case BrainUpdateMethod::SmartUpdate: UpdateCameras(deltaTime, Which::NotMovedByPhysics); break;
        }
        brain.UpdateOutput();
    });
}

void CameraBrainSystem::RunFixedStep(float step) {
    ++pass_;
    brains_.Tick([&](CameraBrain& brain) {
        if (brain.m_BlendUpdateMethod == BrainBlendUpdateMethod::FixedUpdate) brain.AddBlendTime(step);
        if (brain.m_UpdateMethod == BrainUpdateMethod::FixedUpdate) {
            UpdateCameras(step, Which::All);
            brain.UpdateOutput();
        } else if (brain.m_UpdateMethod == BrainUpdateMethod::SmartUpdate) {
            // No output here: a smart brain writes its view in the late pass, once the other
            // cameras have moved too.
            UpdateCameras(step, Which::MovedByPhysics);
        }
    });
}

}  // namespace spn
