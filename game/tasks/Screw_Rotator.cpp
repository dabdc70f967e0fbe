/*
 * Runs one of two jobs on each fixed step: raising the avatar's right-hand IK weight, or easing
 * the tool onto the screw. The Change methods only set flags and the goal, which FixedUpdate reads
 * on its next step. useIk is tested first, so it wins when pointer is on as well.
 */
#include "game/tasks/Screw_Rotator.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/characters/ShownAvatarIK.hpp"
#include "packages/ik/FullBodyIK.hpp"

namespace spn::game {

void Screw_Rotator::FixedUpdate() {
    const float dt = world().time.deltaTime;
    if (useIk) {
        PullHand(dt);
        return;  // the tool holds still while the hand works
    }
    if (!pointer) {
        target.Reset();
        return;  // idle: the tool stays where it was left
    }
    target = end;
    Transform* screw = end.Get();
    if (!screw) return;
    const float t = speed * dt;
    // Both offsets are added to the screw's position as they stand, without being turned by its
    // rotation, so they do not follow a tilted screw.
    transform().SetPositionAndRotation(math::Lerp(transform().Position(), screw->Position() + offset + offset2, t),
                                       math::Slerp(transform().Rotation(), screw->Rotation(), t));
}

void Screw_Rotator::PullHand(float dt) {
    // Looking the solver up on each step lets the pull follow a change of shown avatar.
    Body = ShownAvatarIK(Player.Get());
    FullBodyIK* body = Body.Get();
    if (!body) return;
    body->rightHandEffector.target = Handtarget;
    // With speed 0.5 and a 0.02 s step, the weight goes from 0 to 0.01, then to 0.0199, each step
    // closing 1 % of the gap to 1.
    body->rightHandEffector.positionWeight = math::Lerp(body->rightHandEffector.positionWeight, 1.0f, speed * dt);
    // The queued falling steps start a second into the pull and work against the rising ones. Once
    // useIk goes off, those still queued keep lowering the weight for about another second.
    Invoke("Ik_Hand_Down", 1.0f);
}

// Acts on the solver the latest PullHand stored in Body, and does nothing if that is empty.
void Screw_Rotator::Ik_Hand_Down() {
    if (FullBodyIK* body = Body.Get())
        body->rightHandEffector.positionWeight =
            math::Lerp(body->rightHandEffector.positionWeight, 0.0f, speed * world().time.deltaTime);
}

void Screw_Rotator::ChangeTarget(bool m_pointer) { pointer = m_pointer; }

void Screw_Rotator::ChangeIkTarget(bool ikTarget) { useIk = ikTarget; }

// Switching pointer on here saves a separate ChangeTarget call. A null target leaves the tool
// still, and in IK mode the tool waits until useIk goes off.
void Screw_Rotator::ChangeScrewDriverTarget(Transform* screwDriverTarget) {
    end = screwDriverTarget;
    pointer = true;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Screw_Rotator, [](spn::TypeBuilder<spn::game::Screw_Rotator>& t) {
    using spn::game::Screw_Rotator;
    t.Field("end", &Screw_Rotator::end);
    t.Field("speed", &Screw_Rotator::speed);
    t.Field("pointer", &Screw_Rotator::pointer);
    t.Field("target", &Screw_Rotator::target);
    t.Field("Body", &Screw_Rotator::Body);
    t.Field("Handtarget", &Screw_Rotator::Handtarget);
    t.Field("useIk", &Screw_Rotator::useIk);
    t.Field("Player", &Screw_Rotator::Player);
    t.Field("offset", &Screw_Rotator::offset);
    t.Field("offset2", &Screw_Rotator::offset2);
    t.Operation("ChangeTarget", &Screw_Rotator::ChangeTarget);
    t.Operation("ChangeIkTarget", &Screw_Rotator::ChangeIkTarget);
    t.Operation("ChangeScrewDriverTarget", &Screw_Rotator::ChangeScrewDriverTarget);
    t.Operation("Ik_Hand_Down", &Screw_Rotator::Ik_Hand_Down);
});
