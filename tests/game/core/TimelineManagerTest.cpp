/*
 * Follows a cutscene from the manager's list through its whole life: choosing the asset, swapping
 * the player for a double, taking control, skipping, and giving everything back at the end.
 * Manager, rig handler, events object and director work together in one prepared scene, and the
 * tests read the effect on each of them. The last test puts each part alone into an empty world,
 * where it must log a reason instead of acting.
 */
#include "game/core/TimelineManager.hpp"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/timeline/TimelineAsset.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/ControllerInputManager.hpp"
#include "game/core/TimelineController.hpp"
#include "game/core/TimelineEvents.hpp"
#include "game/core/TimelineHandler.hpp"
#include "game/core/UIManager.hpp"
#include "packages/ik/Grounder.hpp"
#include "tests/game/core/CutsceneScene.hpp"

namespace spn::game::test {
namespace {

TEST(TimelineManagerTest, InitFindsTheRigHandlerAndHidesTheSkipButton) {
    CutsceneScene scene;
    ASSERT_TRUE(scene.loaded);
    auto& manager = scene.Get<TimelineManager>("Timelines");
    EXPECT_EQ(TimelineManager::Instance(manager.world()), &manager);
    EXPECT_EQ(manager.Player, &scene.Get<TimelineHandler>("Player"));
    EXPECT_FALSE(scene.Object("Skip").activeSelf());
}

// One playable avatar: the index the scene is built with, the name of its child under the player
// rig, and the double that takes its place in the cutscene.
struct AvatarCase {
    int avatar;
    const char* child;
    const char* standIn;
};

class CutsceneAvatarTest : public ::testing::TestWithParam<AvatarCase> {};

// The rig's handler wakes before the game manager dresses the rig, so the controller it gives
// back must be the avatar's, not the one the rig had in the scene file; and the avatar's
// grounder must come back on although its avatar is still hidden when the cutscene ends.
TEST_P(CutsceneAvatarTest, CutsceneSwapsInTheDoubleTakesControlAndItsEndGivesEverythingBack) {
    const AvatarCase c = GetParam();
    CutsceneScene scene(c.avatar);
    ASSERT_TRUE(scene.loaded);
    auto& manager = scene.Get<TimelineManager>("Timelines");
    auto& rig = scene.Get<Animator>("Player");
    auto& input = scene.Get<ControllerInputManager>("Player");
    auto& ui = scene.Get<UIManager>("UI");
    GameObject& child = scene.Object(std::string("Player/") + c.child);
    auto& grounder = *child.GetComponent<Grounder>();
    GameObject& standIn = scene.Object(c.standIn);
    const auto avatarController = child.GetComponent<Animator>()->controller;
    // Shows that the rig already carries the avatar's controller before the cutscene, so the
    // comparison at the end is against the right one.
    ASSERT_EQ(rig.controller.get(), avatarController.get());

    manager.PlayFromTimelines(Cutscene::Level1_Start_Man_Dialogue);
    // Half of the one-second cutscene, so every check up to the next run looks at the swapped
    // state.
    scene.Run(0.5f);
    EXPECT_TRUE(scene.Object("Cutscene Events").activeSelf());
    EXPECT_TRUE(standIn.activeSelf());
    EXPECT_FALSE(child.activeSelf());
    // The rig gives up its controller while the double acts. The end has to put back the same
    // object, which is why the pointers are compared.
    EXPECT_FALSE(rig.controller);
    EXPECT_FALSE(grounder.enabled());
    EXPECT_FALSE(input.CanControl);
    EXPECT_TRUE(ui.isFocus);
    EXPECT_TRUE(scene.Object("Skip").activeSelf());

    scene.Run(0.6f);  // past the end of the one-second cutscene
    EXPECT_EQ(scene.Get<PlayableDirector>("Director").state(), PlayState::Stopped);
    EXPECT_FALSE(scene.Object("Cutscene Events").activeSelf());
    EXPECT_FALSE(standIn.activeSelf());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(rig.controller.get(), avatarController.get());
    EXPECT_TRUE(grounder.enabled());
    EXPECT_TRUE(input.CanControl);
    EXPECT_FALSE(ui.isFocus);
    EXPECT_FALSE(scene.Object("Skip").activeSelf());
}

// The child's name becomes the test's suffix, so a failure names the avatar it belongs to.
INSTANTIATE_TEST_SUITE_P(Avatars, CutsceneAvatarTest,
                         ::testing::Values(AvatarCase{0, "Male", "Male Double"},
                                           AvatarCase{1, "Female", "Female Double"}),
                         [](const auto& info) { return std::string(info.param.child); });

TEST(TimelineManagerTest, IndexPastTheListPlaysTheLastCutsceneAndANegativeOneNothing) {
    const struct {
        int index;
        // The position in the list that should play, or empty when nothing should. The list holds
        // three cutscenes, so 7 falls back to 2, while -1 is refused and not raised to 0.
        std::optional<size_t> plays;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // A fresh scene for each index keeps a director left playing by one case from satisfying
        // the next.
        CutsceneScene scene;
        auto& manager = scene.Get<TimelineManager>("Timelines");
        auto& director = scene.Get<PlayableDirector>("Director");
        LogCapture log;
        // The way a scene event calls it.
        const OperationInfo* op = manager.Type()->FindOperation("PlayFromTimelines");
        ASSERT_TRUE(op);
        // The call counts as made even for -1: the manager turns the index down itself and logs
        // it, and the operation does not report a failure.
        EXPECT_TRUE(op->Call(manager, Argument{c.index}));
        if (c.plays) {
            EXPECT_EQ(director.state(), PlayState::Playing);
            EXPECT_EQ(director.playableAsset, manager.Custscens[*c.plays]);
        } else {
            EXPECT_EQ(director.state(), PlayState::Stopped);
            EXPECT_TRUE(log.Contains("no cutscene -1"));
        }
    }
}

TEST(TimelineManagerTest, SkipJumpsToJustBeforeTheEndAndTheRestPlaysOut) {
    CutsceneScene scene;
    auto& manager = scene.Get<TimelineManager>("Timelines");
    auto& director = scene.Get<PlayableDirector>("Director");
    auto& skip = scene.Get<Button>("Skip");
    manager.PlayFromTimelines(1);
    manager.PlayFromTimelines(1);  // played again: still one skip listener
    EXPECT_EQ(skip.onClick.RuntimeListenerCount(), 1);
    scene.Run(0.5f);

    skip.Press();
    scene.world.Step(kFrame);
    // The cutscene lasts 2 s, so the skip lands on 1.9 and the step adds one frame. The director
    // is moved, not stopped.
    EXPECT_NEAR(director.time(), 2.0 - 0.1 + kFrame, 1e-4);
    // Until the remaining tenth has played, the cutscene still holds the player. The normal end
    // then does the cleaning up, as the checks after the next run show.
    EXPECT_TRUE(scene.Object("Cutscene Events").activeSelf());
    EXPECT_FALSE(scene.Get<ControllerInputManager>("Player").CanControl);

    scene.Run(0.1f);
    EXPECT_EQ(director.state(), PlayState::Stopped);
    EXPECT_FALSE(scene.Object("Cutscene Events").activeSelf());
    EXPECT_TRUE(scene.Get<ControllerInputManager>("Player").CanControl);
    EXPECT_FALSE(scene.Object("Skip").activeSelf());

    // A skip with nothing playing must not leave a jump behind for the next cutscene to pick up.
    manager.SkipCutscene();  // nothing plays: the next play still starts at the beginning
    manager.PlayFromTimelines(1);
    EXPECT_DOUBLE_EQ(director.time(), 0.0);
}

}  // namespace
}  // namespace spn::game::test

namespace spn::game::test {
namespace {

// Each part alone in an empty world, without the scene references it works with.
TEST(TimelineManagerTest, CutscenePartsWithoutTheirReferencesSayWhyAndDoNothing) {
    // Each case has a label for the trace, an action that builds and uses the part, and a text
    // that must turn up in the log.
    const struct {
        const char* name;
        void (*act)(World&);
        const char* says;
    } cases[] = {
        {"manager without anything",
         [](World& w) {
             auto& m = w.CreateObject("Timelines").AddComponent<TimelineManager>();
             m.Init();
             m.isTimeLine(true);
             m.SkipCutscene();
             // This cutscene has index 1. An index past the end normally falls back to the last
             // entry, but an empty list has none, so the request is refused.
             m.PlayFromTimelines(Cutscene::Level1_Start_Customer_Entry);
         },
         "no cutscene 1 among 0"},
        {"manager without a timeline player",
         [](World& w) {
             auto& m = w.CreateObject("Timelines").AddComponent<TimelineManager>();
             // With one entry in the list the index is valid, so the call gets past the list check
             // and fails for want of a player.
             m.Custscens.push_back(std::make_shared<TimelineAsset>());
             m.PlayFromTimelines(0);
         },
         "no timeline player"},
        {"events without a manager",
         [](World& w) {
             auto& e = w.CreateObject("Events").AddComponent<TimelineEvents>();
             // The listeners hold the counter through a shared pointer, because they run again
             // after this function has returned. A reference to a local would then dangle.
             auto fired = std::make_shared<int>(0);  // the world's teardown turns it off once more
             e.OnTimelineStart.AddListener([fired] { ++*fired; });
             e.OnTimelineEnd.AddListener([fired] { ++*fired; });
             e.gameObject().SetActive(false);
             e.gameObject().SetActive(true);
             // Switching off fires the end event and switching on fires the start event, one each.
             // The activation on creation is not counted, since the listeners were added after it.
             EXPECT_EQ(*fired, 2);  // its own scene events still run
         },
         "there is no TimelineManager in the scene"},
        {"controller without a manager",
         [](World& w) { w.CreateObject("Cutscene").AddComponent<TimelineController>().Play(); },
         "there is no TimelineManager in the scene"},
        {"controller without a timeline player",
         [](World& w) {
             auto& c = w.CreateObject("Cutscene").AddComponent<TimelineController>();
             // Both calls must cope with the missing player: the play reports it, and the skip has
             // nothing to move.
             c.PlayThisTimeline(nullptr);
             c.SkipCutscene();
         },
         "no timeline player to play on"},
        {"handler on an object without animator or grounder",
         [](World& w) {
             auto& h = w.CreateObject("Rig").AddComponent<TimelineHandler>();
             // Both directions run on an object with nothing to swap or give back. The expected
             // message comes from the manager, which finds no handler to use.
             h.IsTimeLine(true);
             h.IsTimeLine(false);
             w.CreateObject("Timelines").AddComponent<TimelineManager>().Init();
         },
         "the player rig has no TimelineHandler"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // Capturing starts before the action, so messages logged while the parts are being created
        // count too.
        LogCapture log;
        c.act(world);
        // The extra frame also runs whatever the parts do on their first update, which must cope
        // with the same gaps.
        world.Step(kFrame);
        EXPECT_TRUE(log.Contains(c.says));
    }
}

}  // namespace
}  // namespace spn::game::test
