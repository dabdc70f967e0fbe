#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/animation/AnimatorMoveHandler.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/LayerMask.hpp"

namespace spn {
class Animator;
class Grounder;
class Rigidbody;
}  // namespace spn

namespace spn::game {

// Turns the move vector into turning, forward amount, animator parameters, jumps and extra
// gravity, and keeps the body on the ground with a ray ahead and a ray behind. On the ground
// the animation's root motion drives the body; in the air physics does.
class GroundMechanics final : public Component, public AnimatorMoveHandler {
public:
    bool CanMoveForward = false;
    float m_MovingTurnSpeed = 360.0f;
    float m_StationaryTurnSpeed = 180.0f;
    float m_JumpPower = 12.0f;
    float m_JumpPowerForward = 5.0f;
    float m_GravityMultiplier = 2.0f;
    float m_MoveSpeedMultiplier = 1.0f;
    float m_AnimSpeedMultiplier = 1.0f;
    float m_GroundCheckDistance = 0.2f;
    float m_GroundCheckDistanceOffset = 0.1f;
    float MinDistance = 0.2f;
    float MaxDistance = 0.5f;
    LayerMask GroundMask;
    LayerMask ForwardMask;
    float ForwarCastHeight = 0.5f;
    float ForwarCastDistance = 0.5f;
    Ref<Rigidbody> m_Rigidbody;
    Ref<Animator> m_Animator;
    bool m_IsGrounded = false;
    float m_TurnAmount = 0.0f;
    float m_ForwardAmount = 0.0f;
    float m_OrigGroundCheckDistance = 0.0f;
    float m_OrigGroundCheckOffsetDistance = 0.0f;
    glm::vec3 m_GroundNormal{0.0f};
    Ref<Transform> m_Transform;
    glm::vec3 ForwardPosition{0.0f};
    glm::vec3 BackwardPositon{0.0f};
    Ref<Grounder> m_Grounder;

    bool WantsUpdates() const override { return false; }
    void Start() override;

    void Move(glm::vec3 move, bool jump);
    void Grounded();
    void HandleGroundedMovement(bool jump);
    void HandleAirborneMovement();
    bool CanMove(const glm::vec3& moveDir);
    void ApplyExtraTurnRotation();
    void UpdateAnimator(const glm::vec3& move);
    void OnAnimatorMove(Animator& animator) override;
};

}  // namespace spn::game
