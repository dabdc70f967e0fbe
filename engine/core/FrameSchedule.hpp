#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace spn {

// The steps of a frame, named; kFrameSchedule below runs them in this order.
enum class FrameStep : uint8_t {
    Time,
    Start,
    FixedUpdate,
    Physics,
    FixedCameraRigs,
    Input,
    ServiceCallbacks,
    UiPointerEvents,
    ScenePointerEvents,
    Update,
    Routines,
    Timelines,
    IkPoseRestore,
    Audio,
    Animation,
    Tweens,
    LateUpdate,
    Ik,
    CameraRigs,
    SceneLoads,
    Destruction,
};

// Who runs a step: the world itself (the clock, the components' hooks, input, destruction), or
// the systems that named the step (WorldSystem's constructor). A step the world runs takes no
// system; a system step runs its systems in the order they came into the world.
enum class StepRunner : uint8_t { World, Systems };

struct FrameStepInfo {
    FrameStep step;
    std::string_view name;
    StepRunner runner;
    bool fixed = false;  // one of the fixed steps, run as many times as the scaled time calls for
};

// One frame, top to bottom. Engine systems and packages join a step by its name; the order of
// the frame is this table's and nobody else's.
inline constexpr std::array kFrameSchedule{
    // The clocks move on by the real time since the last frame times the time scale, capped.
    FrameStepInfo{FrameStep::Time, "Time", StepRunner::World},
    // Components that came on since the last frame get their Start before any update.
    FrameStepInfo{FrameStep::Start, "Start", StepRunner::World},

    // --- each fixed step (0.02 s of game time; none at time scale 0) ---
    FrameStepInfo{FrameStep::FixedUpdate, "FixedUpdate", StepRunner::World, true},
    // Bodies and colliders catch up with their transforms and step; trigger enters and exits.
    FrameStepInfo{FrameStep::Physics, "Physics", StepRunner::Systems, true},
    // Camera rigs whose targets physics moves follow them at the rate they move.
    FrameStepInfo{FrameStep::FixedCameraRigs, "FixedCameraRigs", StepRunner::Systems, true},

    // --- once a frame ---
    FrameStepInfo{FrameStep::Input, "Input", StepRunner::World},
    // Callbacks of outside services (ad networks) that are due, before anything reads their state.
    FrameStepInfo{FrameStep::ServiceCallbacks, "ServiceCallbacks", StepRunner::Systems},
    // Pointer events: the UI first, then the 3D colliders under pointers the UI did not take.
    FrameStepInfo{FrameStep::UiPointerEvents, "UiPointerEvents", StepRunner::Systems},
    FrameStepInfo{FrameStep::ScenePointerEvents, "ScenePointerEvents", StepRunner::Systems},
    FrameStepInfo{FrameStep::Update, "Update", StepRunner::World},
    // Routines and delayed calls that are due.
    FrameStepInfo{FrameStep::Routines, "Routines", StepRunner::Systems},
    // Timelines set what their animation tracks play, so a clip they start is posed this frame.
    FrameStepInfo{FrameStep::Timelines, "Timelines", StepRunner::Systems},
    // Bones that IK bent last frame go back to their animated pose, so IK never builds on itself.
    FrameStepInfo{FrameStep::IkPoseRestore, "IkPoseRestore", StepRunner::Systems},
    // Voices' clocks, ends, and volume and pitch changes.
    FrameStepInfo{FrameStep::Audio, "Audio", StepRunner::Systems},
    FrameStepInfo{FrameStep::Animation, "Animation", StepRunner::Systems},
    // Tweens have the last word on what they animate.
    FrameStepInfo{FrameStep::Tweens, "Tweens", StepRunner::Systems},
    FrameStepInfo{FrameStep::LateUpdate, "LateUpdate", StepRunner::World},
    // IK bends the animated pose: grounders, look-at, hands, fingers.
    FrameStepInfo{FrameStep::Ik, "Ik", StepRunner::Systems},
    // Camera rigs write the views the frame is drawn from.
    FrameStepInfo{FrameStep::CameraRigs, "CameraRigs", StepRunner::Systems},
    // Scene swaps asked for during the frame, once every system has had its turn.
    FrameStepInfo{FrameStep::SceneLoads, "SceneLoads", StepRunner::Systems},
    // What was destroyed during the frame goes; references to it read empty from now on.
    FrameStepInfo{FrameStep::Destruction, "Destruction", StepRunner::World},
};

inline constexpr size_t kFrameStepCount = kFrameSchedule.size();

constexpr size_t StepIndex(FrameStep step) { return static_cast<size_t>(step); }
constexpr const FrameStepInfo& StepInfo(FrameStep step) { return kFrameSchedule[StepIndex(step)]; }

namespace detail {
constexpr bool ScheduleFollowsTheEnum() {
    for (size_t i = 0; i < kFrameStepCount; ++i)
        if (StepIndex(kFrameSchedule[i].step) != i) return false;
    return true;
}
constexpr bool FixedStepsAreOneBlock() {
    size_t blocks = 0;
    for (size_t i = 0; i < kFrameStepCount; ++i)
        if (kFrameSchedule[i].fixed && (i == 0 || !kFrameSchedule[i - 1].fixed)) ++blocks;
    return blocks == 1;
}
}  // namespace detail

static_assert(detail::ScheduleFollowsTheEnum(), "list FrameStep in the schedule's order");
static_assert(detail::FixedStepsAreOneBlock(), "the fixed steps run together, as one block");
static_assert(kFrameStepCount <= 32, "a system's steps are a 32-bit set");

}  // namespace spn
