/*
 * Loads clips and controllers from JSON fixtures and checks sampled poses, root motion, events,
 * load errors and the structure of a controller. Each test gets its own World and loads through
 * that world's AssetCache, rooted at the fixture folder. Clips are asked directly by time in
 * seconds, with no animator or world step in between, so a wrong value points to the clip code or
 * its fixture. The expected numbers belong to the fixture files and must change along with them.
 */
#include "engine/animation/AnimationClip.hpp"

#include <gtest/gtest.h>

#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/Avatar.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using math::test::SameRotation;
using math::test::VecNear;

class AnimationClipTest : public ::testing::Test {
protected:
    AnimationClipTest() { assets.SetRoot(test::Fixture("")); }

    World world;
    // Initialised from world, so it must stay declared after it; the constructor body then finds
    // both ready.
    AssetCache& assets = world.Get<AssetCache>();
};

// Sample takes a curve's index, so tests look it up by path here. The whole path must match: "Arm"
// does not find "Arm/Hand".
size_t CurveFor(const AnimationClip& clip, const std::string& path) {
    for (size_t i = 0; i < clip.curves.size(); ++i)
        if (clip.curves[i].path == path) return i;
    // ASSERT macros cannot be used in a function that returns a value, so this records the failure
    // and lets the test go on with index 0.
    ADD_FAILURE() << "no curve for " << path;
    return 0;
}

TEST_F(AnimationClipTest, KeysInterpolateLinearlyAndHoldAtTheEnds) {
    auto clip = assets.Load<AnimationClip>("animation/pose.json");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    EXPECT_FALSE(clip->loop);
    const size_t arm = CurveFor(*clip, "Arm");
    const size_t hand = CurveFor(*clip, "Arm/Hand");

    // The star assumes that the curve keys this property; where a missing one is expected, the
    // test asks has_value instead.
    EXPECT_TRUE(VecNear(*clip->Sample(arm, 0.5f).position, {1, 2, 0}));
    EXPECT_TRUE(VecNear(*clip->Sample(arm, 5.0f).position, {2, 4, 0}));  // past the end: the end holds
    // Euler keys turn through every angle between them: 270 degrees, not the short 90 back.
    EXPECT_TRUE(SameRotation(*clip->Sample(arm, 1.0f).rotation, math::Euler({0, 135, 0}), 1e-2f));
    // Quaternion keys take the short arc.
    EXPECT_TRUE(SameRotation(*clip->Sample(hand, 1.0f).rotation, math::Euler({0, 45, 0}), 1e-2f));
    // Before the first key the first value holds; a curve that keys no position poses none.
    EXPECT_TRUE(VecNear(*clip->Sample(hand, 0.5f).scale, {1, 1, 1}));
    EXPECT_TRUE(VecNear(*clip->Sample(hand, 1.5f).scale, {2, 2, 2}));
    EXPECT_FALSE(clip->Sample(hand, 1.0f).position.has_value());
}

TEST_F(AnimationClipTest, RootMotionCountsWholeLoopsAndEventsFireOncePerLoop) {
    auto walk = assets.Load<AnimationClip>("animation/walk.json");
    // The null check comes first, so a clip that failed to load ends the test before it is
    // dereferenced.
    ASSERT_TRUE(walk && walk->hasRootMotion());
    // Across the loop seam: 0.9 -> 1.0 -> 1.1 is 0.2 s of walking, not a jump back to the start.
    EXPECT_TRUE(VecNear(walk->RootDelta(0.9f, 1.1f).position, {0, 0, 0.3f}, 1e-4f));
    // Both times fall on the same point of the one-second loop, yet three whole loops at 1.5 each
    // must add up to 4.5.
    EXPECT_TRUE(VecNear(walk->RootDelta(0.25f, 3.25f).position, {0, 0, 4.5f}, 1e-4f));
    // Running backwards mirrors the first case: 0.2 s at 1.5 per second, with the sign turned.
    EXPECT_TRUE(VecNear(walk->RootDelta(1.1f, 0.9f).position, {0, 0, -0.3f}, 1e-4f));
    // The root curve itself poses nothing: its motion is the object's.
    EXPECT_FALSE(walk->Sample(CurveFor(*walk, ""), 0.5f).position.has_value());

    std::vector<const AnimationEvent*> fired;
    walk->CollectEvents(0.0f, 2.6f, true, fired);
    ASSERT_EQ(fired.size(), 3u);  // at 0.5, 1.5 and 2.5
    EXPECT_EQ(fired[0]->function, "Footstep");
    // std::get throws when another type is held, so this also checks that the argument was read as
    // an int.
    EXPECT_EQ(std::get<int>(fired[0]->argument), 1);
    fired.clear();
    walk->CollectEvents(0.4f, 0.5f, false, fired);  // the end of a stretch counts, its start does not
    walk->CollectEvents(0.5f, 0.6f, false, fired);
    // The two stretches meet at 0.5, exactly where the event lies. It must count in the first and
    // not in the second, so that neighbouring frames neither lose nor repeat it.
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(AnimationClipTest, BrokenFilesSayWhereAndWhy) {
    // The controller flag picks the type to load. The message need only be part of a logged line.
    const struct {
        const char* file;
        bool controller;
        const char* message;
    } cases[] = {
        {"animation/broken/keys_out_of_order.json", false, "curves[0].keys[1]: keys must be in time order"},
        {"animation/broken/unknown_property.json", false,
         "unknown_property.json:3: curves[0].property: unknown property \"position\""},
        {"animation/broken/unknown_state.controller.json", true,
         "unknown_state.controller.json:4: layers[0].states[0].transitions[0].to: no state \"Idel\""},
        {"animation/broken/wrong_mode.controller.json", true,
         "\"Greater\" does not apply to the bool parameter \"Open\""},
        {"animation/broken/unknown_behaviour.controller.json", true,
         "\"NoSuchBehaviour\" is not a registered state behaviour"},
        {"animation/broken/missing_clip.controller.json", true, "animation/nowhere.json"},
        {"animation/broken/never_fires.controller.json", true, "a transition without conditions needs an exit time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Created anew for each case, so a message from an earlier file cannot satisfy this one.
        LogCapture log;
        if (c.controller)
            EXPECT_EQ(assets.Load<AnimatorController>(c.file), nullptr);
        else
            EXPECT_EQ(assets.Load<AnimationClip>(c.file), nullptr);
        // The last line is read only if something was logged, since back() on an empty list is
        // undefined.
        EXPECT_TRUE(log.Contains(c.message)) << (log.Count() ? log.Lines().back() : "nothing logged");
    }
}

TEST_F(AnimationClipTest, ControllerFileReadsStatesInOrderAndSortsBlendChildren) {
    auto controller = assets.Load<AnimatorController>("animation/locomotion.controller.json");
    ASSERT_TRUE(controller);
    ASSERT_EQ(controller->layers.size(), 1u);
    const AnimatorLayer& base = controller->layers[0];
    EXPECT_EQ(base.name, "Base Layer");
    // The default state is kept as an index into the states, so its name is reached through the
    // list.
    EXPECT_EQ(base.states[static_cast<size_t>(base.defaultState)].name, "Grounded");
    const auto& tree = *base.states[0].blendTree;
    ASSERT_EQ(tree.children.size(), 3u);
    EXPECT_EQ(tree.children[0].clip, assets.Load<AnimationClip>("animation/idle.json"));  // shared through the cache
    // Children are sorted by threshold, so the highest, 1, comes last wherever the file lists it.
    EXPECT_FLOAT_EQ(tree.children[2].threshold, 1.0f);
    EXPECT_EQ(controller->Clips().size(), 5u);
    EXPECT_EQ(base.states[1].behaviours.size(), 1u);
}

}  // namespace
}  // namespace spn
