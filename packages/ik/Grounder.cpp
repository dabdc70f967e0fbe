/*
 * Keeps a character's feet on uneven ground after the animation. Solve probes both feet while they
 * still hold the pose they came in with, and eases the pelvis offset towards the lower foot
 * offset. It then shifts the hips and has PlaceFoot bend each leg to a goal worked out from the
 * stored foot position. That order matters, because moving the hips carries both feet along.
 */
#include "packages/ik/Grounder.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/ik/IKSystem.hpp"
#include "packages/ik/TwoBoneSolve.hpp"

namespace spn {

void Grounder::OnDisable() {
    IKSolverComponent::OnDisable();
    // Back on, the feet start from the animated pose again rather than last time's ground.
    left_ = Foot{};
    right_ = Foot{};
    pelvisOffset_ = 0.0f;
}

void Grounder::Probe(Foot& foot, const Transform& bone, const Transform& root, float step) {
    const glm::vec3 up = root.Up();
    const glm::vec3 rootPosition = root.Position();
    foot.animated = bone.Position();
    const float height = glm::dot(foot.animated - rootPosition, up);
    const float reach = std::max(0.0f, maxStep);
    // The ray starts at reach above the root's plane and runs twice that far. With maxStep 0.5 it
    // covers 0.5 above to 0.5 below, so a hit 0.3 along it means ground at 0.2.
    const glm::vec3 origin = foot.animated - up * height + up * reach;

    // A miss keeps these values, so the foot eases back to its animated height and tilt.
    float ground = 0.0f;
    glm::vec3 normal = up;
    RaycastHit hit;
    if (reach > 0.0f && world().Get<PhysicsWorld>().Raycast(origin, -up, hit, 2.0f * reach, layers)) {
        ground = std::clamp(glm::dot(hit.point - rootPosition, up), -reach, reach);
        normal = hit.normal;
    }
    if (!foot.valid) {
        foot.offset = 0.0f;
        foot.normal = up;
        foot.valid = true;
    }
    const float t = step * std::max(0.0f, footSpeed);
    foot.offset = math::Lerp(foot.offset, ground, t);
    const glm::vec3 eased = math::Lerp(foot.normal, normal, t);
    // Nearly opposite normals can blend to almost nothing, which cannot be normalised.
    foot.normal = glm::length(eased) > 1e-5f ? glm::normalize(eased) : up;
}

void Grounder::PlaceFoot(IKSystem& system, Foot& foot, HumanBone upperRole, HumanBone midRole, HumanBone endRole,
                         const Transform& root, float w) {
    const std::optional<Limb> limb = TouchLimb(system, upperRole, midRole, endRole);
    if (!limb) return;
    const auto [upper, mid, end] = *limb;
    const glm::vec3 up = root.Up();
    // Read before the solve, since turning the upper and middle bones swings the foot too.
    const glm::quat footRotation = end->Rotation();
    // Knees bend forward when the animation holds a leg straight.
    SolveTwoBone(*upper, *mid, *end, foot.animated + up * (foot.offset * w), root.Forward());

    // The foot keeps its animated facing, tilted with the ground.
    glm::quat tilt = math::FromToRotation(up, foot.normal);
    const float angle = math::Angle(glm::quat(1, 0, 0, 0), tilt);
    const float limit = std::max(0.0f, maxFootRotation);
    // A 60 degree slope with a limit of 45 keeps 45/60 of the tilt; the weights scale it after the
    // cap.
    if (angle > limit && angle > 0.0f) tilt = math::Slerp(glm::quat(1, 0, 0, 0), tilt, limit / angle);
    tilt = math::Slerp(glm::quat(1, 0, 0, 0), tilt, w * math::Clamp01(footRotationWeight));
    end->SetRotation(tilt * footRotation);
}

void Grounder::Solve(IKSystem& system) {
    Transform* hips = Bone(HumanBone::Hips);
    Transform* leftFoot = Bone(HumanBone::LeftFoot);
    Transform* rightFoot = Bone(HumanBone::RightFoot);
    if (!hips || !leftFoot || !rightFoot) return;
    const Transform& root = *CharacterRoot();
    const float step = world().time.deltaTime;

    Probe(left_, *leftFoot, root, step);
    Probe(right_, *rightFoot, root, step);
    // With offsets 0.2 and -0.1 the pelvis heads for -0.1, and the leg on the higher side bends to
    // make up the rest.
    pelvisOffset_ =
        math::Lerp(pelvisOffset_, std::min(left_.offset, right_.offset), step * std::max(0.0f, pelvisSpeed));

    const float w = math::Clamp01(weight);
    // Returning only after the probes keeps the offsets following the ground while faded out.
    if (w <= 0.0f) return;
    system.Touch(*hips);
    hips->SetPosition(hips->Position() + root.Up() * (pelvisOffset_ * w));
    PlaceFoot(system, left_, HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, root, w);
    PlaceFoot(system, right_, HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, root, w);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Grounder, [](spn::TypeBuilder<spn::Grounder>& t) {
    using spn::Grounder;
    t.Field("animator", &Grounder::animator);
    t.Field("weight", &Grounder::weight);
    t.Field("layers", &Grounder::layers);
    t.Field("maxStep", &Grounder::maxStep);
    t.Field("footSpeed", &Grounder::footSpeed);
    t.Field("pelvisSpeed", &Grounder::pelvisSpeed);
    t.Field("footRotationWeight", &Grounder::footRotationWeight);
    t.Field("maxFootRotation", &Grounder::maxFootRotation);
})
