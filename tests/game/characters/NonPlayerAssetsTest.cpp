/*
 * Loads real character prefabs and checks that actions, animator states and hand grips fit
 * together on them. An action trigger is pointed at the character's behaviour and started, frames
 * run so the animator and IK can respond, and the result is read from the animator or the bones.
 * Each test runs once per prefab, so both must share the bone paths and state names used here.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/scene/Prefab.hpp"
#include "game/characters/ActionTrigger.hpp"
#include "game/characters/HumanoidBehavior.hpp"
#include "game/characters/StateIK.hpp"
#include "game/core/GameManager.hpp"
#include "packages/ik/FullBodyIK.hpp"
#include "packages/ik/HandPoser.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::game::test {
namespace {

constexpr float kFrame = 0.02f;

// The game's own non-player characters and their actions controller, as the scenes use them.
class NonPlayerAssetsTest : public ::testing::TestWithParam<const char*> {
protected:
    NonPlayerAssetsTest() {
        // The asset root comes first because instantiating the prefab reads from it, and a
        // GameManager exists before the behaviour is added.
        world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        world.CreateObject("GameManager").AddComponent<GameManager>();
        character = InstantiatePrefab(world, GetParam());
        EXPECT_TRUE(character);
        behaviour = &character->AddComponent<HumanoidBehavior>();
    }
    ActionTrigger& Action(Actions action) {
        ActionTrigger& trigger = world.CreateObject("Action").AddComponent<ActionTrigger>();
        trigger.ActionToPerform = action;
        trigger.Behavior = behaviour;
        return trigger;
    }
    Transform& Bone(std::string_view path) {
        Transform* bone = character->transform().Find(path);
        EXPECT_TRUE(bone) << path;
        return *bone;
    }
    Animator& animator() { return *character->GetComponent<Animator>(); }
    void Run(float seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest step, so 0.5 s gives 25 frames
        // even if the division lands slightly below 25.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }

    World world;
    GameObject* character = nullptr;
    HumanoidBehavior* behaviour = nullptr;
};

TEST_P(NonPlayerAssetsTest, EachActionHasItsStateAndSittingKeepsTheFeetPlanted) {
    world.Step(kFrame);
    // Each action is started while the one before is still current, so direct changes between
    // actions are covered too. SitForWelding is last because it alone sets StickToGround, which
    // lets the stop below show the flag being cleared.
    const std::pair<Actions, const char*> states[] = {{Actions::Typing, "Typing"},
                                                      {Actions::ButtonPush, "ButtonPush"},
                                                      {Actions::Idle1, "Idle1"},
                                                      {Actions::SitForWelding, "SitForWelding"}};
    for (const auto& [action, state] : states) {
        Action(action).SetAction();
        Run(0.5f);
        EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName(state)) << state;
        EXPECT_EQ(animator().GetBool("StickToGround"), action == Actions::SitForWelding) << state;
    }
    // The current trigger is the last action started. Stopping it leads to the state Idle, which
    // is a different state from Idle1 above.
    behaviour->CurrentTrigger->StopAction(false);
    Run(0.5f);
    EXPECT_TRUE(animator().GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(animator().GetBool("StickToGround"));
}

TEST_P(NonPlayerAssetsTest, TheGripPosesCloseTheFingerlessHandsOnTheirTargets) {
    Transform& target = world.CreateObject("Torch Grip").transform();
    target.SetPosition({0.25f, 1.0f, 0.45f});
    StateIK& grip = world.CreateObject("Grip").AddComponent<StateIK>();
    grip.Body = character->GetComponent<FullBodyIK>();
    grip.RightHand = &target;
    // The path is relative to the character's root and is extended below to reach the parts of the
    // hand.
    const std::string arm = "npc:Hips/npc:Spine/npc:Chest/npc:RightUpperArm/npc:RightLowerArm/npc:RightHand";
    grip.RightHandPoser = Bone(arm).gameObject().GetComponent<HandPoser>();
    grip.RightHandPoseTransfrom = &Bone("Hand Poses/Grip Right");
    ActionTrigger& welding = Action(Actions::SitForWelding);
    welding.Ik = &grip;
    world.Step(kFrame);
    ASSERT_TRUE(grip.RightHandPoser);
    EXPECT_FALSE(grip.RightHandPoser->enabled()) << "off until an IK set takes it";

    welding.SetAction();
    // A second gives the arm time to reach the grip and the fingers time to turn; the hand must
    // end within 0.01 of the target.
    Run(1.0f);
    EXPECT_TRUE(math::test::VecNear(Bone(arm).Position(), target.Position(), 0.01f));
    // The block of fingers and the thumb turn to the pose: the hand closes.
    for (const char* part : {"/npc:RightFingers", "/npc:RightThumb"}) {
        // The pose holds parts with the same names as the hand, so one suffix finds both the posed
        // part and its model. Local rotations are compared, as the pose and the hand are in
        // different places.
        const Transform& pose = Bone(std::string("Hand Poses/Grip Right") + part);
        EXPECT_TRUE(math::test::SameRotation(Bone(arm + part).LocalRotation(), pose.LocalRotation(), 0.1f)) << part;
    }
    EXPECT_TRUE(math::test::SameRotation(Bone(arm + "/Palm").LocalRotation(), glm::quat(1, 0, 0, 0), 0.1f))
        << "the palm keeps its place";
}

// The names follow the order of the values: index 0 is Customer and any other is Colleague. A
// third prefab needs a name of its own, since test names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Characters, NonPlayerAssetsTest,
                         ::testing::Values("prefabs/customer.json", "prefabs/colleague.json"), [](const auto& info) {
                             return info.index == 0 ? std::string("Customer") : std::string("Colleague");
                         });

}  // namespace
}  // namespace spn::game::test
