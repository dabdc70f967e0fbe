#pragma once

namespace spn::game {

// The dispatch kinds of the game manager's lists; no operation takes it.
enum class UpdateType { Update = 0, Fixed = 1, Late = 2 };

// A component that is ticked from the game manager's per-frame list instead of by the engine:
// AddUpdate puts its TickUpdate on the list, RemoveUpdate takes one registration off again.
class IUpdateOptimizer {
public:
    virtual ~IUpdateOptimizer() = default;
    virtual void AddUpdate() = 0;
    virtual void RemoveUpdate() = 0;
    virtual void TickUpdate() = 0;
};

// The physics-step twin; nothing in the game implements it, so that list stays empty.
class IFixedUpdateOptimizer {
public:
    virtual ~IFixedUpdateOptimizer() = default;
    virtual void AddFixedUpdate() = 0;
    virtual void RemoveFixedUpdate() = 0;
    virtual void FixedTickUpdate() = 0;
};

}  // namespace spn::game
