#pragma once

namespace spn {

class Animator;

// A component that takes its animator's root motion instead of letting it move the object:
// called each frame once the animator has worked out `deltaPosition` and `deltaRotation`.
// While an enabled one sits beside the animator, the animator applies no root motion itself.
class AnimatorMoveHandler {
public:
    virtual ~AnimatorMoveHandler() = default;
    virtual void OnAnimatorMove(Animator& animator) = 0;
};

}  // namespace spn
