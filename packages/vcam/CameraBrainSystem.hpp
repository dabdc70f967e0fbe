#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ComponentTicker.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class CameraBrain;
class VirtualCameraBase;

// Keeps the live virtual cameras (in the order they came on) and the brains, and runs them:
// in the fixed steps, after physics, for brains that update there (or, smartly, for cameras
// whose targets physics moves), and after LateUpdate for brains that update late or smartly.
// In each pass the live cameras a brain needs are brought up to date once, then the brain
// writes its view. With no brain on, virtual cameras are not updated: nothing would show them.
class CameraBrainSystem final : public WorldSystem {
public:
    CameraBrainSystem() : WorldSystem({FrameStep::FixedCameraRigs, FrameStep::CameraRigs}) {}

    void Run(World& world, FrameStep step) override;

    void AddCamera(VirtualCameraBase& camera);
    void RemoveCamera(VirtualCameraBase& camera);
    void AddBrain(CameraBrain& brain) { brains_.Add(brain); }
    void RemoveBrain(CameraBrain& brain) { brains_.Remove(brain); }

    // The live camera to show: the highest priority; on a tie, the one that came on last.
    VirtualCameraBase* Choose() const;
    // Live cameras in the order they came on.
    std::vector<VirtualCameraBase*> LiveCameras() const;

private:
    enum class Which { All, MovedByPhysics, NotMovedByPhysics };
    void RunLate(float deltaTime);
    void RunFixedStep(float step);
    void UpdateCameras(float deltaTime, Which which);

    struct LiveCamera {
        Ref<VirtualCameraBase> camera;
        uint64_t since;  // when it came on, in a count of comings-on
    };
    std::vector<LiveCamera> cameras_;
    ComponentTicker<CameraBrain> brains_;
    std::vector<Ref<VirtualCameraBase>> updating_;
    uint64_t comingsOn_ = 0;
    uint64_t pass_ = 0;
};

}  // namespace spn
