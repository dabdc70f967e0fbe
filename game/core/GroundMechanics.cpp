/*
 * Moves a character by root motion on the ground and by physics in the air. Each Move probes the
 * ground, handles a jump or the fall, then derives the forward and turn amounts and feeds them to
 * the animator. OnAnimatorMove turns the resulting animation step into body velocity. The ground
 * check distances are shared state: a jump shrinks them and falling restores them.
 */
#include "game/core/GroundMechanics.hpp"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/ik/Grounder.hpp"

namespace spn::game {

namespace {
constexpr glm::vec3 kDown(0.0f, -1.0f, 0.0f);
// Given to SetFloat as damping, so that the blend parameters ease towards a new value instead of
// jumping.
constexpr float kParameterDamping = 0.1f;
}  // namespace

void GroundMechanics::Start() {
    m_Animator = gameObject().GetComponent<Animator>();
    m_Rigidbody = gameObject().GetComponent<Rigidbody>();
    // The shown avatar's grounder; a hidden avatar's only when no avatar is shown.
    m_Grounder = gameObject().GetComponentInChildren<Grounder>();
    if (!m_Grounder) m_Grounder = gameObject().GetComponentInChildren<Grounder>(true);
    if (m_Rigidbody) {
        m_Rigidbody->useGravity = true;
        m_Rigidbody->constraints = RigidbodyConstraints::FreezeRotation;
    }
    m_Transform = &transform();
    // Kept because jumping overwrites the working distances.
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
    m_OrigGroundCheckOffsetDistance = m_GroundCheckDistanceOffset;
}

void GroundMechanics::Move(glm::vec3 move, bool jump) {
    // Caps the length without stretching short moves: (1, 0, 1) is cut from 1.41 to 1, and a
    // walking 0.5 stays 0.5.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    // From here on z is ahead of the character and x is to its side.
    move = transform().InverseTransformDirection(move);
    Grounded();
    if (glm::length(m_GroundNormal) > 0.0f) move = math::ProjectOnPlane(move, m_GroundNormal);
    if (m_IsGrounded)
        HandleGroundedMovement(jump);
    else
        HandleAirborneMovement();
    // A blocked path stops only the forward part. The turn is still computed, so the character can
    // turn away from a wall.
    CanMoveForward = CanMove(transform().Forward());
    m_ForwardAmount = CanMoveForward ? move.z : 0.0f;
    // The angle from straight ahead to the move, in radians: 0 ahead, about 1.57 directly to the
    // right.
    m_TurnAmount = std::atan2(move.x, move.z);
    ApplyExtraTurnRotation();
    UpdateAnimator(move);
    if (!m_IsGrounded && m_Rigidbody)
        m_Rigidbody->AddForce(transform().Forward() * m_JumpPowerForward * m_ForwardAmount, ForceMode::Acceleration);
}

void GroundMechanics::Grounded() {
    const float dt = world().time.deltaTime;
    const glm::vec3 p = transform().Position();
    // The rays start above the feet and end below them by the offset: with a distance of 0.3 and
    // an offset of 0.2, a ray of 0.5 ends 0.2 under the position.
    const glm::vec3 o(p.x, p.y + m_GroundCheckDistance, p.z);
    // Uses the forward amount of the previous Move, as this one's is not known yet. The probes
    // spread further apart the faster the character goes.
    const float d = math::Lerp(MinDistance, MaxDistance, m_ForwardAmount);
    const glm::vec3 forward = transform().Forward();
    const float length = m_GroundCheckDistance + m_GroundCheckDistanceOffset;
    // A probe that misses counts as ground at the current height.
    ForwardPosition = p;
    BackwardPositon = p;
    PhysicsWorld& physics = world().Get<PhysicsWorld>();
    RaycastHit hit;
    bool grounded = false;
    if (physics.Raycast(o + forward * d, kDown, hit, length, GroundMask)) {
        ForwardPosition = hit.point;
        // Only the front probe sets the normal; after a hit by the rear one alone, the earlier
        // normal stays.
        m_GroundNormal = hit.normal;
        grounded = true;
    }
    if (physics.Raycast(o - forward * d, kDown, hit, length, GroundMask)) {
        BackwardPositon = hit.point;
        grounded = true;
    }
    if (grounded) {
        // With hits at 0.2 and 0, the target is 0.1. From height 0, a 1/60 s frame covers a
        // quarter of the way, to 0.025, which smooths steps.
        const float target = (ForwardPosition.y + BackwardPositon.y) * 0.5f;
        glm::vec3 position = p;
        position.y = math::Lerp(p.y, target, dt * 15.0f);
        transform().SetPosition(position);
        if (m_Rigidbody) m_Rigidbody->SetPosition(position);
    }
    m_IsGrounded = grounded;
    if (m_Animator) m_Animator->applyRootMotion = grounded;
    // At 2 per second, going from 0.5 to 1 takes a quarter of a second.
    if (m_Grounder) m_Grounder->weight = math::MoveTowards(m_Grounder->weight, grounded ? 1.0f : 0.5f, 2.0f * dt);
    if (m_Rigidbody) {
        // On the ground the height comes from the smoothing above, so physics must not move the
        // body vertically. In the air only the Y lock is lifted; rotation stays frozen.
        RigidbodyConstraints& c = m_Rigidbody->constraints;
        if (grounded)
            c |= RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
        else
            c &= ~RigidbodyConstraints::FreezePositionY;
    }
}

void GroundMechanics::HandleGroundedMovement(bool jump) {
    // Requiring the "Grounded" state keeps a press from starting a jump while the animator is
    // still in another state.
    if (!jump || !m_IsGrounded || !m_Animator || !m_Animator->GetCurrentAnimatorStateInfo(0).IsName("Grounded")) return;
    // With their normal reach, the next probes could find the floor just left and pull the body
    // back to it.
    m_GroundCheckDistance = 0.0f;
    m_GroundCheckDistanceOffset = 0.0f;
    if (m_Rigidbody) {
        // Grounded has just locked Y in this same Move, and the lock would hold back the upward
        // velocity.
        m_Rigidbody->constraints &= ~RigidbodyConstraints::FreezePositionY;
        const glm::vec3 v = m_Rigidbody->velocity();
        m_Rigidbody->SetVelocity({v.x, m_JumpPower, v.z});
    }
    // Makes the rest of this Move treat the character as airborne: no extra turn, and the forward
    // push applies.
    m_IsGrounded = false;
    m_Animator->applyRootMotion = false;
}

void GroundMechanics::HandleAirborneMovement() {
    if (!m_Rigidbody) return;
    // The body's own gravity already acts once, so only the surplus is added: with 9.81 and a
    // multiplier of 2, another 9.81 makes 19.62.
    const glm::vec3 gravity = world().Get<PhysicsWorld>().gravity();
    // An acceleration, so the fall is m_GravityMultiplier times as strong whatever the rig
    // weighs: as a plain force it would hardly move a 60 kg body, and jumps would float.
    m_Rigidbody->AddForce(gravity * m_GravityMultiplier - gravity, ForceMode::Acceleration);
    // Full reach returns once the body falls, so it can land; while it rises, the probes stay too
    // short to catch the floor.
    if (m_Rigidbody->velocity().y < 0.0f) {
        m_GroundCheckDistance = m_OrigGroundCheckDistance;
        m_GroundCheckDistanceOffset = m_OrigGroundCheckOffsetDistance;
    } else {
        m_GroundCheckDistance = 0.01f;
        m_GroundCheckDistanceOffset = 0.01f;
    }
}

bool GroundMechanics::CanMove(const glm::vec3& moveDir) {
    const glm::vec3 origin = transform().Position() + glm::vec3(0.0f, ForwarCastHeight, 0.0f);
    // True when nothing in ForwardMask lies within the cast distance.
    return !world().Get<PhysicsWorld>().Raycast(origin, moveDir, ForwarCastDistance, ForwardMask);
}

void GroundMechanics::ApplyExtraTurnRotation() {
    if (!m_IsGrounded) return;
    const float rate = math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    // The step is proportional to the remaining angle, so the turn slows as the character comes
    // into line.
    transform().Rotate(glm::vec3(0.0f, m_TurnAmount * rate * world().time.deltaTime, 0.0f));
}

void GroundMechanics::UpdateAnimator(const glm::vec3& move) {
    if (!m_Animator) return;
    const float dt = world().time.deltaTime;
    m_Animator->SetFloat("Forward", m_ForwardAmount, kParameterDamping, dt);
    m_Animator->SetFloat("Turn", m_TurnAmount, kParameterDamping, dt);
    m_Animator->SetBool("OnGround", m_IsGrounded);
    m_Animator->SetBool("CanMove", CanMoveForward);
    float jumpHeight = 0.0f;
    float jumpForward = 0.0f;
    if (!m_IsGrounded && m_Rigidbody) {
        const glm::vec3 v = m_Rigidbody->velocity();
        // At zero velocity there is no direction to normalize, so both values stay 0. Otherwise
        // they lie between -1 and 1: straight up gives a jumpHeight of 1.
        if (glm::length(v) > 0.0f) {
            const glm::vec3 n = glm::normalize(v);
            jumpHeight = n.y;
            jumpForward = transform().InverseTransformDirection(n).z;
        }
    }
    m_Animator->SetFloat("JumpHeight", jumpHeight, kParameterDamping, dt);
    m_Animator->SetFloat("JumpForward", jumpForward, kParameterDamping, dt);
    // The multiplier applies only to moving on the ground; idle and airborne animations play at
    // normal speed.
    m_Animator->speed = m_IsGrounded && glm::length(move) > 0.0f ? m_AnimSpeedMultiplier : 1.0f;
}

void GroundMechanics::OnAnimatorMove(Animator& animator) {
    const float dt = world().time.deltaTime;
    // In the air the jump's velocity must survive, and a zero time step would divide by zero
    // below.
    if (!m_IsGrounded || dt <= 0.0f || !m_Rigidbody) return;
    // Distance per frame becomes speed: 0.05 in 0.02 s is 2.5 per second at a multiplier of 1.
    glm::vec3 v = animator.deltaPosition() * m_MoveSpeedMultiplier / dt;
    v.y = 0.0f;
    m_Rigidbody->SetVelocity(v);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::GroundMechanics, [](spn::TypeBuilder<spn::game::GroundMechanics>& t) {
    using spn::game::GroundMechanics;
    t.Field("m_MovingTurnSpeed", &GroundMechanics::m_MovingTurnSpeed);
    t.Field("m_StationaryTurnSpeed", &GroundMechanics::m_StationaryTurnSpeed);
    t.Field("m_JumpPower", &GroundMechanics::m_JumpPower);
    t.Field("m_JumpPowerForward", &GroundMechanics::m_JumpPowerForward);
    t.Field("m_GravityMultiplier", &GroundMechanics::m_GravityMultiplier);
    t.Field("m_MoveSpeedMultiplier", &GroundMechanics::m_MoveSpeedMultiplier);
    t.Field("m_AnimSpeedMultiplier", &GroundMechanics::m_AnimSpeedMultiplier);
    t.Field("m_GroundCheckDistance", &GroundMechanics::m_GroundCheckDistance);
    t.Field("m_GroundCheckDistanceOffset", &GroundMechanics::m_GroundCheckDistanceOffset);
    t.Field("MinDistance", &GroundMechanics::MinDistance);
    t.Field("MaxDistance", &GroundMechanics::MaxDistance);
    t.Field("GroundMask", &GroundMechanics::GroundMask);
    t.Field("ForwardMask", &GroundMechanics::ForwardMask);
    t.Field("ForwarCastHeight", &GroundMechanics::ForwarCastHeight);
    t.Field("ForwarCastDistance", &GroundMechanics::ForwarCastDistance);
})
