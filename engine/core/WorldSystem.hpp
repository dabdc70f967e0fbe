#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/FrameSchedule.hpp"

namespace spn {

class World;
class Component;

// An engine service that takes part in the frame (physics, UI events, routines,
// animation...). It names the steps of the frame schedule (FrameSchedule.hpp) it runs in;
// when those come is the schedule's business, not the system's.
class WorldSystem {
public:
    explicit WorldSystem(std::initializer_list<FrameStep> steps) {
        for (FrameStep step : steps) steps_ |= 1u << StepIndex(step);
    }
    virtual ~WorldSystem() = default;

    bool RunsIn(FrameStep step) const { return (steps_ >> StepIndex(step) & 1u) != 0; }
    // Once in each of its steps, told which.
    virtual void Run(World& world, FrameStep step) = 0;
    // A component stopped being on because its object went inactive, or is being destroyed.
    virtual void OnComponentDeactivated(Component&) {}
    virtual void OnComponentDestroyed(Component&) {}
    // Adds a line to `broken` for each of the system's own invariants that does not hold
    // (World::CheckInvariants asks every system).
    virtual void CheckInvariants(std::vector<std::string>& /*broken*/) const {}

private:
    uint32_t steps_ = 0;  // one bit per FrameStep
};

}  // namespace spn
