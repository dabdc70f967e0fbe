#pragma once
#include <optional>
#include <string>
#include <unordered_set>

#include "engine/animation/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {

class IKSystem;

// When in the IK pass a solver runs: the pelvis and then the spine move before the hands
// reach from them, so a hand lies on its target whatever the body did.
enum class IKStage { Grounder = 0, LookAt = 1, Limbs = 2, Fingers = 3 };

// The common part of the IK components: they run in the IK pass (IKSystem) while on, and find
// the bones they move through the skeleton description of the character's animator, which
// is `animator` when set, else the one on this object, above it, or below it.
class IKSolverComponent : public Component {
public:
    Ref<Animator> animator;

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    virtual IKStage Stage() const = 0;
    // Moves the bones (each through system.Touch first).
    virtual void Solve(IKSystem& system) = 0;

    // The character's animator, or null (reported once).
    Animator* Skeleton();
    // A bone by role, or null; a missing bone is reported once, naming the role.
    Transform* Bone(HumanBone role);
    // A bone by role without a report, for bones that are optional.
    Transform* OptionalBone(HumanBone role);
    // The transform the character's directions are read from: the animator's object.
    Transform* CharacterRoot();

protected:
    // The three bones of an arm or a leg, from the shoulder or hip down.
    struct Limb {
        Transform* upper;
        Transform* mid;
        Transform* end;
    };
    // A limb's bones (a missing one reported, as by Bone), each touched for the pass; nothing
    // when one is missing.
    std::optional<Limb> TouchLimb(IKSystem& system, HumanBone upperRole, HumanBone midRole, HumanBone endRole);

    // Logs `message` the first time `key` comes up for this component.
    void WarnOnce(const std::string& key, const std::string& message);
    std::string Describe() const;

private:
    std::unordered_set<std::string> warned_;
};

}  // namespace spn
