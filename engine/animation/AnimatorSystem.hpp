#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class Animator;

// Steps every animator that is on, after the components' Update and after the timelines
// (which set what their animation tracks play), in the order the animators came on.
class AnimatorSystem final : public WorldSystem {
public:
    static constexpr int kOrder = 100;

    FramePhase Phase() const override { return FramePhase::PostUpdate; }
    int Order() const override { return kOrder; }
    void Run(World& world) override;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    size_t count() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;  // each removes itself when it turns off
    std::vector<Ref<Animator>> running_;
};

}  // namespace spn
