#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class CameraBrain;
class VirtualCameraBase;

// Keeps the live virtual cameras (in the order they came on) and the brains, and runs them:
// after LateUpdate for brains that update late or smartly, and (through CameraBrainFixedStep)
// after the physics of every fixed step for brains that update there. In each pass the live
// cameras a brain needs are brought up to date once, then the brain writes its view.
// With no brain on, virtual cameras are not updated: nothing would show them.
class CameraBrainSystem final : public WorldSystem {
public:
    static constexpr int kOrder = 500;  // after the other late systems, before scene swaps

    explicit CameraBrainSystem(World& world);

    FramePhase Phase() const override { return FramePhase::PostLateUpdate; }
    int Order() const override { return kOrder; }
    void Run(World& world) override;
    void RunFixedStep(World& world);

    void AddCamera(VirtualCameraBase& camera);
    void RemoveCamera(VirtualCameraBase& camera);
    void AddBrain(CameraBrain& brain);
    void RemoveBrain(CameraBrain& brain);

    // The live camera to show: the highest priority; on a tie, the one that came on last.
    VirtualCameraBase* Choose() const;
    // Live cameras in the order they came on.
    std::vector<VirtualCameraBase*> LiveCameras() const;

private:
    enum class Which { All, MovedByPhysics, NotMovedByPhysics };
    void UpdateCameras(float deltaTime, Which which);

    struct LiveCamera {
        Ref<VirtualCameraBase> camera;
        uint64_t since;  // when it came on, in a count of comings-on
    };
    std::vector<LiveCamera> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Ref<CameraBrain>> running_;
    std::vector<Ref<VirtualCameraBase>> updating_;
    uint64_t comingsOn_ = 0;
    uint64_t pass_ = 0;
};

// Runs the fixed-step part of CameraBrainSystem, after the physics of each step.
class CameraBrainFixedStep final : public WorldSystem {
public:
    static constexpr int kOrder = 100;

    FramePhase Phase() const override { return FramePhase::FixedStep; }
    int Order() const override { return kOrder; }
    void Run(World& world) override;
};

}  // namespace spn
