/*
 * Blends weighted clip samples into local positions, rotations and scales and writes them to the
 * transforms. Bone paths resolve to indexes into slots_, with byPath_ and byClip_ remembering the
 * result, and accumulators_ grows in step with slots_ so one index serves both. Bind has to come
 * first, then SetOwnedClips marks the channels that fall back to rest. A frame is then BeginPose,
 * one AddLayer per layer from the base up, and WritePose, with the pose held in the slots between
 * those calls.
 */
#include "engine/animation/AnimatorBindings.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"

namespace spn {

namespace {

glm::vec4 AsVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Normalises because a weighted sum of unit quaternions is shorter than one. A sum that nearly
// cancels out has no usable direction and becomes the identity instead of a division by almost
// zero. The glm constructor used here takes w first, while the vector keeps it last.
glm::quat AsQuat(const glm::vec4& v) {
    const glm::quat q(v.w, v.x, v.y, v.z);
    const float len = glm::length(q);
    return len > 1e-8f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace

// Keeps plain pointers to the root and the avatar, so both must outlive the binding. root_ is set
// before the bone search, since FindByName finds nothing without it. If two avatar bones share a
// role, the later one holds it.
void AnimatorBindings::Bind(Transform& root, const Avatar* avatar) {
    Clear();
    root_ = &root;
    avatar_ = avatar;
    if (avatar)
        for (const Avatar::Bone& bone : avatar->bones)
            if (bone.role) humanBones_[static_cast<size_t>(*bone.role)] = FindByName(bone.name);
}

// The caches go together with the slots, because their numbers index slots_. The transforms
// themselves keep whatever pose they have.
void AnimatorBindings::Clear() {
    root_ = nullptr;
    avatar_ = nullptr;
    slots_.clear();
    byPath_.clear();
    byClip_.clear();
    humanBones_ = {};
    accumulators_.clear();
    touched_.clear();
}

Transform* AnimatorBindings::FindByName(std::string_view name) const {
    return root_ ? root_->FindByName(name) : nullptr;
}

Transform* AnimatorBindings::Resolve(std::string_view path) const {
    if (!root_) return nullptr;
    if (path.empty()) return root_;
    if (avatar_)
        if (const Avatar::Bone* bone = avatar_->Find(path)) {
            // The entry matched by something other than its own name, so the transform found for
            // its role at Bind is the answer, even when that is null.
            if (bone->role && bone->name != path) return humanBones_[static_cast<size_t>(*bone->role)].Get();
            if (Transform* t = FindByName(bone->name)) return t;
        }
    if (Transform* t = root_->Find(path)) return t;
    // Only a bare name is searched for at any depth; a path with a slash has to match as a path.
    if (path.find('/') == std::string_view::npos) return FindByName(path);
    return nullptr;
}

Transform* AnimatorBindings::HumanBoneTransform(HumanBone role) const {
    return humanBones_[static_cast<size_t>(role)].Get();
}

// A path that resolves to nothing is remembered as -1, so its warning appears once per binding and
// later clips skip the curve quietly.
int AnimatorBindings::SlotFor(const std::string& path, const AnimationClip& clip) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    int index = -1;
    if (Transform* t = Resolve(path)) {
        // Different paths can lead to one transform, such as a role and a full path. They must
        // share a slot, or two poses would be written to the same bone.
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].transform.Get() == t) index = static_cast<int>(i);
        if (index < 0) {
            Slot s;
            s.transform = t;
            s.restPosition = t->LocalPosition();
            s.restRotation = t->LocalRotation();
            s.restScale = t->LocalScale();
            slots_.push_back(s);
            accumulators_.emplace_back();
            index = static_cast<int>(slots_.size() - 1);
        }
    } else {
        LogWarning("animator on \"" + root_->Path() + "\": clip \"" + clip.path + "\" animates \"" + path +
                   "\", which is not below it; those curves are skipped");
    }
    byPath_.emplace(path, index);
    return index;
}

// Entry i belongs to curve i of the clip. The returned reference survives later insertions, since
// an unordered_map does not move its elements.
const std::vector<int>& AnimatorBindings::SlotsFor(const AnimationClip& clip) {
    if (auto it = byClip_.find(clip.id()); it != byClip_.end()) return it->second;
    std::vector<int> slots;
    slots.reserve(clip.curves.size());
    for (const BoneCurves& c : clip.curves) slots.push_back(SlotFor(c.path, clip));
    return byClip_.emplace(clip.id(), std::move(slots)).first->second;
}

// Ownership is rebuilt from nothing, per channel. Slots no longer owned stay bound and keep their
// rest pose.
void AnimatorBindings::SetOwnedClips(const std::vector<std::shared_ptr<AnimationClip>>& clips) {
    for (Slot& s : slots_) s.owned = 0;
    if (!root_) return;
    for (const auto& clip : clips) {
        const std::vector<int>& slots = SlotsFor(*clip);
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] < 0) continue;
            const BonePose pose = clip->Sample(i, 0.0f);  // which channels the clip poses
            Slot& s = slots_[static_cast<size_t>(slots[i])];
            if (pose.position) s.owned |= kPosition;
            if (pose.rotation) s.owned |= kRotation;
            if (pose.scale) s.owned |= kScale;
        }
    }
}

void AnimatorBindings::BeginPose() {
    for (Slot& s : slots_) {
        Transform* t = s.transform.Get();
        s.position = (s.owned & kPosition) || !t ? s.restPosition : t->LocalPosition();
        s.rotation = (s.owned & kRotation) || !t ? s.restRotation : t->LocalRotation();
        s.scale = (s.owned & kScale) || !t ? s.restScale : t->LocalScale();
        // Owned channels count as written from the start, so they return to rest even when no
        // layer touches them.
        s.written = s.owned;
    }
}

void AnimatorBindings::AddLayer(const std::vector<MotionSample>& samples, float layerWeight) {
    if (samples.empty() || layerWeight <= 0.0f) return;
    touched_.clear();
    for (const MotionSample& sample : samples) {
        const std::vector<int>& slots = SlotsFor(*sample.clip);
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i] < 0) continue;
            const BonePose pose = sample.clip->Sample(i, sample.to);
            Accumulator& a = accumulators_[static_cast<size_t>(slots[i])];
            const Slot& s = slots_[static_cast<size_t>(slots[i])];
            // Accumulators are reset on first use within a layer, so the cost follows the bones
            // played, not all bones bound.
            if (!a.touched) {
                a = {};
                a.touched = true;
                touched_.push_back(slots[i]);
            }
            const float w = sample.weight;
            if (pose.position) {
                a.position += w * *pose.position;
                a.positionWeight += w;
            }
            if (pose.rotation) {
                // Sum on one hemisphere, or opposite signs of one rotation cancel out.
                const float sign = glm::dot(*pose.rotation, s.restRotation) < 0.0f ? -1.0f : 1.0f;
                a.rotation += (w * sign) * AsVec4(*pose.rotation);
                a.rotationWeight += w;
            }
            if (pose.scale) {
                a.scale += w * *pose.scale;
                a.scaleWeight += w;
            }
        }
    }
    for (int index : touched_) {
        Accumulator& a = accumulators_[static_cast<size_t>(index)];
        Slot& s = slots_[static_cast<size_t>(index)];
        a.touched = false;
        // Samples that leave a channel alone hold it at rest for their share.
        if (a.positionWeight > 0.0f) {
            // For example, one sample of weight 0.75 at x = 4 beside one of 0.25 without a
            // position curve, with rest at 2, gives 3 + 0.25 * 2 = 3.5. A layer weight of 0.5 over
            // an x of 1.5 then yields 2.5.
            const glm::vec3 p = a.position + (1.0f - a.positionWeight) * s.restPosition;
            s.position = glm::mix(s.position, p, layerWeight);
            s.written |= kPosition;
        }
        if (a.rotationWeight > 0.0f) {
            // The rest share can be added as it is, because the samples were flipped to the rest
            // rotation's hemisphere.
            const glm::quat r = AsQuat(a.rotation + (1.0f - a.rotationWeight) * AsVec4(s.restRotation));
            s.rotation = layerWeight >= 1.0f ? r : math::Slerp(s.rotation, r, layerWeight);
            s.written |= kRotation;
        }
        if (a.scaleWeight > 0.0f) {
            const glm::vec3 sc = a.scale + (1.0f - a.scaleWeight) * s.restScale;
            s.scale = glm::mix(s.scale, sc, layerWeight);
            s.written |= kScale;
        }
    }
}

void AnimatorBindings::WritePose() {
    for (Slot& s : slots_) {
        Transform* t = s.transform.Get();
        // Channels neither owned nor played are not set, so values given by other code stay.
        if (!t || s.written == 0) continue;
        if (s.written & kPosition) t->SetLocalPosition(s.position);
        if (s.written & kRotation) t->SetLocalRotation(s.rotation);
        if (s.written & kScale) t->SetLocalScale(s.scale);
    }
}

}  // namespace spn
