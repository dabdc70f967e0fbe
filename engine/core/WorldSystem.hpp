#pragma once

namespace spn {

class World;
class Component;

// Where in a frame a system runs. A frame is: fixed steps (components' FixedUpdate, then
// FixedStep systems), input, PreUpdate systems (pointer events), Update, PostUpdate
// systems (routines, animation), LateUpdate, PostLateUpdate systems (camera rigs).
enum class FramePhase { FixedStep, PreUpdate, PostUpdate, PostLateUpdate };

// An engine service that takes part in the frame (physics, UI events, routines,
// animation...). Systems of one phase run in ascending order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual FramePhase Phase() const = 0;
    virtual int Order() const { return 0; }
    virtual void Run(World& world) = 0;
    // A component stopped being on because its object went inactive, or is being destroyed.
    virtual void OnComponentDeactivated(Component&) {}
    virtual void OnComponentDestroyed(Component&) {}
};

}  // namespace spn
