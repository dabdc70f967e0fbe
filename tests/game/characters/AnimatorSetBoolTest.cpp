#include "game/characters/m_AnimatorSetBool.hpp"

#include <gtest/gtest.h>

#include "tests/game/characters/CharacterKit.hpp"

namespace spn::game::test {
namespace {

// The actions controller: "Sit" (ActionID 3) sets StickToGround on entering and leaving only,
// "Type" (ActionID 1) sets it false on entering, updating and leaving.
class AnimatorSetBoolTest : public CharacterFixture {
protected:
    AnimatorSetBoolTest() : welder(MakeCharacter("Welder")), animator(AnimatorOf(welder)) { world.Step(kFrame); }

    void Enter(int action) {
        animator.SetInteger("ActionID", action);
        animator.SetBool("Action", true);
        world.Step(kFrame);
    }
    bool Stuck() { return animator.GetBool("StickToGround"); }

    HumanoidBehavior& welder;
    Animator& animator;
};

TEST_F(AnimatorSetBoolTest, TheEnterValueHoldsOnlyUntilTheStatesFirstUpdate) {
    Enter(3);
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Sit"));
    EXPECT_TRUE(Stuck());
    world.Step(kFrame);
    EXPECT_FALSE(Stuck());
    world.Step(kFrame);
    EXPECT_FALSE(Stuck());
    // Leaving sets the exit value.
    animator.SetBool("Action", false);
    world.Step(kFrame);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Stand"));
    EXPECT_TRUE(Stuck());
}

TEST_F(AnimatorSetBoolTest, AllValuesFalseKeepTheFlagFalseThroughTheState) {
    animator.SetBool("StickToGround", true);
    Enter(1);
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Type"));
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_FALSE(Stuck()) << "frame " << frame;
        animator.SetBool("StickToGround", true);  // whoever sets it meanwhile, the state's updates win
        world.Step(kFrame);
    }
    EXPECT_FALSE(Stuck());
}

}  // namespace
}  // namespace spn::game::test
