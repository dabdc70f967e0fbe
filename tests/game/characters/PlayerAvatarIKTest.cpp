// The avatars the player picks, as the gameplay scene rigs them: a hand task in IK mode pulls the
// shown one's right hand onto its target, and the hand goes back to its animation once the task
// lets go. Without a full-body IK on the avatar every "hand on the tool" of the levels does nothing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/characters/ShownAvatarIK.hpp"
#include "game/core/SettingsKeys.hpp"
#include "game/tasks/Screw_Rotator.hpp"
#include "packages/ik/FullBodyIK.hpp"

namespace spn::game {
namespace {

constexpr float kFrame = 0.02f;

class PlayerAvatarIKTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        world.prefs().SetInt(std::string(keys::kActivity), 3);  // the spray job: no cutscene takes the avatar away
        world.prefs().SetInt(std::string(keys::kChosenAvatar), GetParam());
        ASSERT_TRUE(world.Get<SceneManager>().LoadScene("Gameplay"));
        Run(0.5f);
        player = world.FindByPath("Player");
        ASSERT_TRUE(player);
        const Transform* avatar = player->transform().GetChild(GetParam());
        ASSERT_TRUE(avatar && avatar->gameObject().activeInHierarchy());
        Animator* skeleton = avatar->gameObject().GetComponent<Animator>();
        ASSERT_TRUE(skeleton);
        hand = skeleton->GetBoneTransform(HumanBone::RightHand);
        shoulder = skeleton->GetBoneTransform(HumanBone::RightUpperArm);
        ASSERT_TRUE(hand && shoulder);
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.Step(kFrame);
    }
    float HandToGrip() const { return glm::distance(hand->Position(), grip->Position()); }

    World world;
    GameObject* player = nullptr;
    Transform* hand = nullptr;
    Transform* shoulder = nullptr;
    Transform* grip = nullptr;
};

TEST_P(PlayerAvatarIKTest, TheHandTaskPutsTheShownAvatarsHandOnTheGripAndLetsItGoAfter) {
    FullBodyIK* body = ShownAvatarIK(player);
    ASSERT_TRUE(body) << "avatar " << GetParam() << " carries no FullBodyIK";

    // A grip within reach: ahead of the right shoulder and a little below it.
    const Transform& rig = player->transform();
    grip = &world.CreateObject("Grip").transform();
    grip->SetPosition(shoulder->Position() + rig.Forward() * 0.4f - rig.Up() * 0.15f);
    Run(0.1f);
    const float animated = HandToGrip();
    ASSERT_GT(animated, 0.2f) << "the hand hangs at the side while nothing pulls it";

    Screw_Rotator& task = world.CreateObject("Hand On Tool").AddComponent<Screw_Rotator>();
    task.speed = 3.0f;  // as the levels' hand tasks
    task.Player = player;
    task.Handtarget = grip;
    task.ChangeIkTarget(true);
    Run(0.95f);  // the weight rises alone for the first second
    EXPECT_EQ(body->rightHandEffector.target.Get(), grip);
    EXPECT_LT(HandToGrip(), 0.04f);

    // Let go: the queued lowering steps bring the hand back to its animation within a second.
    task.ChangeIkTarget(false);
    Run(1.2f);
    EXPECT_LT(body->rightHandEffector.positionWeight, 0.15f);
    EXPECT_GT(HandToGrip(), 0.8f * animated);
}

INSTANTIATE_TEST_SUITE_P(BothAvatars, PlayerAvatarIKTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Male" : "Female"; });

}  // namespace
}  // namespace spn::game
