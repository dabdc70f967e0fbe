#pragma once
#include "engine/core/ComponentTicker.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class Animator;

// Steps every animator that is on, in the order the animators came on.
class AnimatorSystem final : public WorldSystem, public ComponentTicker<Animator> {
public:
    AnimatorSystem() : WorldSystem({FrameStep::Animation}) {}
    void Run(World& world, FrameStep step) override;
};

}  // namespace spn
