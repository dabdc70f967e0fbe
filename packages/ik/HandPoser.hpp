#pragma once
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "packages/ik/IKSolverComponent.hpp"

namespace spn {

// Bends the fingers of a hand into a prepared pose after the animation and the arm IK. It sits
// on the hand bone; `poseRoot` is a hand posed as wanted (a copy of the hand's hierarchy), and
// each bone below the hand turns from its animated local rotation towards that of its match
// below poseRoot by `weight`. Bones match by name, else by their place among their siblings.
// No poseRoot, or the component off, leaves the fingers as animated.
class HandPoser final : public IKSolverComponent {
public:
    Ref<Transform> poseRoot;
    float weight = 1.0f;

    IKStage Stage() const override { return IKStage::Fingers; }
    void Solve(IKSystem& system) override;

private:
    struct Pair {
        Ref<Transform> bone;
        Ref<Transform> pose;
    };
    void Match(Transform& bone, Transform& pose);

    std::vector<Pair> pairs_;
    Ref<Transform> matchedRoot_;
};

}  // namespace spn
