/*
 * Ties a solver component to the IK pass and gives it its bones. Enabling adds it to the IKSystem
 * and disabling removes it. The bone lookups go through Skeleton, which finds the animator and
 * remembers it. A missing animator or required bone is reported through WarnOnce, so a solver that
 * asks every frame does not flood the log.
 */
#include "packages/ik/IKSolverComponent.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/reflect/TypeInfo.hpp"
#include "packages/ik/IKSystem.hpp"

namespace spn {

void IKSolverComponent::OnEnable() { world().Get<IKSystem>().Add(*this); }

void IKSolverComponent::OnDisable() {
    // TryGet lets a component switch off even when the world holds no IKSystem.
    if (auto* system = world().TryGet<IKSystem>()) system->Remove(*this);
}

Animator* IKSolverComponent::Skeleton() {
    if (Animator* a = animator.Get()) return a;
    Animator* found = gameObject().GetComponentInParent<Animator>();
    if (!found) found = gameObject().GetComponentInChildren<Animator>(true);
    if (!found) {
        WarnOnce("animator", fmt::format("{}: no animator on the object, above or below it, so no bones to move; "
                                         "give the character an Animator with an avatar",
                                         Describe()));
        // A failed search is not remembered, so an animator added later is still found.
        return nullptr;
    }
    animator = found;
    return found;
}

Transform* IKSolverComponent::OptionalBone(HumanBone role) {
    Animator* a = Skeleton();
    return a ? a->GetBoneTransform(role) : nullptr;
}

std::optional<IKSolverComponent::Limb> IKSolverComponent::TouchLimb(IKSystem& system, HumanBone upperRole,
                                                                    HumanBone midRole, HumanBone endRole) {
    // All three are looked up before the test, so each missing role gets its own warning and no
    // bone is touched for an incomplete limb.
    const Limb limb{Bone(upperRole), Bone(midRole), Bone(endRole)};
    if (!limb.upper || !limb.mid || !limb.end) return std::nullopt;
    system.Touch(*limb.upper);
    system.Touch(*limb.mid);
    system.Touch(*limb.end);
    return limb;
}

Transform* IKSolverComponent::Bone(HumanBone role) {
    Animator* a = Skeleton();
    if (!a) return nullptr;
    Transform* bone = a->GetBoneTransform(role);
    if (!bone) {
        std::string_view name = "?";
        for (const auto& entry : EnumNames(role))
            if (entry.value == role) name = entry.name;
        // The role name is the key, so one missing bone does not silence the warning for another.
        WarnOnce(std::string(name),
                 fmt::format("{}: the avatar of animator '{}' names no {} bone below it; that part is left as "
                             "animated",
                             Describe(), a->gameObject().name, name));
    }
    return bone;
}

Transform* IKSolverComponent::CharacterRoot() {
    Animator* a = Skeleton();
    // Falls back to this object, so callers get no null.
    return a ? &a->transform() : &transform();
}

void IKSolverComponent::WarnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) LogWarning(message);
}

std::string IKSolverComponent::Describe() const {
    const TypeInfo* type = Type();
    return fmt::format("{} on '{}'", type ? type->name : std::string("IK"), transform().Path());
}

}  // namespace spn
