#pragma once
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {

// Where a hand should go, and how far: positionWeight 0 leaves the hand where the animation
// put it, 1 brings it onto the target; rotationWeight does the same for its rotation. No
// target means no pull, whatever the weights say.
struct IKEffector {
    Ref<Transform> target;
    float positionWeight = 0.0f;  // 0..1
    float rotationWeight = 0.0f;  // 0..1

    static void Describe(RecordBuilder<IKEffector>& r);
};

}  // namespace spn
