#pragma once
#include "engine/core/Ref.hpp"
#include "packages/vcam/CameraBlendDefinition.hpp"
#include "packages/vcam/CameraState.hpp"

namespace spn {

class VirtualCameraBase;

// A blend a brain is running: from the view it left towards the camera it now shows.
struct CameraBlend {
    // The camera blended away from while it stays live (its view keeps moving); empty when the
    // blend starts from a still view: a camera no longer live, or a blend cut short.
    Ref<VirtualCameraBase> from;
    CameraState fromState;
    Ref<VirtualCameraBase> to;
    CameraBlendDefinition definition;
    float elapsed = 0.0f;  // seconds

    float Duration() const { return definition.time; }
    // The incoming camera's weight now, 0..1.
    float Weight() const { return definition.WeightAt(elapsed); }
    bool IsComplete() const { return definition.IsCut() || elapsed >= definition.time - 1e-4f; }
};

}  // namespace spn
