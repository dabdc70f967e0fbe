/*
 * Builds the character the IK tests work on, out of plain objects named like the bones of a
 * humanoid rig, and steps the world for them. BuildRig points the asset cache at the ik fixtures,
 * hangs the bones under one root, then gives the root an animator with an avatar and, unless told
 * otherwise, a controller. Tests add their IK component to the result and call Frames to let
 * animation and IK run before reading bone positions.
 */
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "support/Fixtures.hpp"

namespace spn::ik_test {

constexpr float kFrame = 0.02f;

// A character 1.65 m tall standing at the origin facing +Z, arms out along X (shoulder at
// 1.5 m, 0.3 m upper arm and forearm), legs straight (hip at 1 m, ankle 0.1 m above the
// ground), with an animator that lowers both arms by 45 degrees.
struct Rig {
    // Plain pointers into the World passed to BuildRig: the rig owns nothing and must not be used
    // after that World is gone.
    GameObject* root = nullptr;
    Animator* animator = nullptr;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    Transform* chest = nullptr;
    Transform* head = nullptr;
    Transform* rightArm = nullptr;
    Transform* rightForeArm = nullptr;
    Transform* rightHand = nullptr;
    Transform* rightIndex = nullptr;
    Transform* leftHand = nullptr;
    Transform* leftFoot = nullptr;
    Transform* rightFoot = nullptr;
};

inline Transform& Bone(World& world, const char* name, Transform& parent, glm::vec3 local) {
    Transform& t = world.CreateObject(name, &parent).transform();
    t.SetLocalPosition(local);
    return t;
}

inline Rig BuildRig(World& world, bool animated = true) {
    world.Get<AssetCache>().SetRoot(test::Fixture("ik"));
    Rig r;
    r.root = &world.CreateObject("Character");
    Transform& root = r.root->transform();
    r.hips = &Bone(world, "rig:Hips", root, {0, 1, 0});
    r.spine = &Bone(world, "rig:Spine", *r.hips, {0, 0.1f, 0});
    r.chest = &Bone(world, "rig:Chest", *r.spine, {0, 0.3f, 0});
    r.head = &Bone(world, "rig:Head", *r.chest, {0, 0.25f, 0});
    // Only the x offsets take the sign, which makes the left half the mirror image of the right,
    // on the -X side.
    for (float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        Transform& arm = Bone(world, ("rig:" + s + "Arm").c_str(), *r.chest, {0.2f * side, 0.1f, 0});
        Transform& fore = Bone(world, ("rig:" + s + "ForeArm").c_str(), arm, {0.3f * side, 0, 0});
        Transform& hand = Bone(world, ("rig:" + s + "Hand").c_str(), fore, {0.3f * side, 0, 0});
        Transform& index = Bone(world, ("rig:" + s + "Index1").c_str(), hand, {0.1f * side, 0, 0});
        // Not kept in Rig; a test reaches it as the first child of the index bone.
        Bone(world, ("rig:" + s + "Index2").c_str(), index, {0.04f * side, 0, 0});
        Transform& upLeg = Bone(world, ("rig:" + s + "UpLeg").c_str(), *r.hips, {0.1f * side, 0, 0});
        Transform& leg = Bone(world, ("rig:" + s + "Leg").c_str(), upLeg, {0, -0.45f, 0});
        Transform& foot = Bone(world, ("rig:" + s + "Foot").c_str(), leg, {0, -0.45f, 0});
        if (side < 0) {
            r.leftHand = &hand;
            r.leftFoot = &foot;
        } else {
            r.rightArm = &arm;
            r.rightForeArm = &fore;
            r.rightHand = &hand;
            r.rightIndex = &index;
            r.rightFoot = &foot;
        }
    }
    r.animator = &r.root->AddComponent<Animator>();
    // Needs the root set at the top of this function, as the file name is relative to the fixture
    // folder.
    r.animator->avatar = world.Get<AssetCache>().Load<Avatar>("humanoid.avatar.json");
    // Without a controller the arms keep the straight pose they were built in.
    if (animated) r.animator->controller = world.Get<AssetCache>().Load<AnimatorController>("arms.controller.json");
    return r;
}

inline void Frames(World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

}  // namespace spn::ik_test
