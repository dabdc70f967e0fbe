/*
 * Blends the bones below a hand towards a second hierarchy. Match walks both trees and stores bone
 * pairs; Solve reuses them each pass and rebuilds them only when the pose root changes or a stored
 * reference goes empty.
 */
#include "packages/ik/HandPoser.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/ik/IKSystem.hpp"

namespace spn {

void HandPoser::Match(Transform& bone, Transform& pose) {
    const auto& poseChildren = pose.Children();
    for (int i = 0; i < bone.childCount(); ++i) {
        Transform* child = bone.GetChild(i);
        auto named = std::find_if(poseChildren.begin(), poseChildren.end(),
                                  [&](Transform* p) { return p->gameObject().name == child->gameObject().name; });
        Transform* match = named != poseChildren.end() ? *named : pose.GetChild(i);
        // Without a match the whole branch below this child stays as animated.
        if (!match) continue;
        pairs_.push_back({Ref<Transform>(child), Ref<Transform>(match)});
        Match(*child, *match);
    }
}

void HandPoser::Solve(IKSystem& system) {
    Transform* root = poseRoot.Get();
    const float w = math::Clamp01(weight);
    if (!root || w <= 0.0f) return;
    // Matched again when the pose changes or its bones go away.
    const bool stale = std::any_of(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.bone || !p.pose; });
    if (matchedRoot_.Get() != root || stale) {
        pairs_.clear();
        // A pose root that is this object or lies below it gives no pairs, so the hand is never
        // its own pose.
        if (root != &transform() && !root->IsChildOf(transform())) Match(transform(), *root);
        matchedRoot_ = root;
    }
    for (const Pair& p : pairs_) {
        // Not null here: the stale check above rebuilt the list if a reference had gone empty.
        Transform* bone = p.bone.Get();
        system.Touch(*bone);
        bone->SetLocalRotation(math::Slerp(bone->LocalRotation(), p.pose->LocalRotation(), w));
    }
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::HandPoser, [](spn::TypeBuilder<spn::HandPoser>& t) {
    using spn::HandPoser;
    t.Field("poseRoot", &HandPoser::poseRoot);
    t.Field("weight", &HandPoser::weight);
})
