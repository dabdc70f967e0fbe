/*
 * Checks the two ways a controller starts a cutscene: by way of the manager's list, or with its
 * own timeline on a director passed to it. In both cases the tests read the director's state and
 * asset. For the controller's own timeline they also follow the skip button's listener and the
 * player's control from start to end.
 */
#include "game/core/TimelineController.hpp"

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/timeline/PlayableDirector.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/ControllerInputManager.hpp"
#include "game/core/TimelineManager.hpp"
#include "tests/game/core/CutsceneScene.hpp"

namespace spn::game::test {
namespace {

TEST(TimelineControllerTest, PlayStartsItsCutsceneFromTheManagersList) {
    CutsceneScene scene;
    auto& director = scene.Get<PlayableDirector>("Director");
    scene.Get<TimelineController>("Customer Cutscene").Play();
    EXPECT_EQ(director.state(), PlayState::Playing);
    EXPECT_EQ(director.playableAsset, scene.Get<TimelineManager>("Timelines").Custscens[1]);
}

TEST(TimelineControllerTest, OwnTimelineHasItsOwnSkipTwoTenthsBeforeTheEnd) {
    CutsceneScene scene;
    auto& controller = scene.Get<TimelineController>("Customer Cutscene");
    auto& own = scene.Get<PlayableDirector>("Own Director");
    auto& skip = scene.Get<Button>("Skip");
    controller.PlayThisTimeline(&own);
    EXPECT_EQ(controller.playableDirector, &own);
    EXPECT_EQ(own.playableAsset, controller.OverideThisTimeline);
    // The manager's director must stay idle, since the timeline plays on the one passed in.
    EXPECT_EQ(scene.Get<PlayableDirector>("Director").state(), PlayState::Stopped);
    // Its events object is not skippable: the button stays hidden, yet control is taken.
    EXPECT_TRUE(scene.Object("Own Events").activeSelf());
    EXPECT_FALSE(scene.Object("Skip").activeSelf());
    EXPECT_FALSE(scene.Get<ControllerInputManager>("Player").CanControl);
    EXPECT_EQ(skip.onClick.RuntimeListenerCount(), 1);

    scene.Run(1.0f);
    skip.onClick.Invoke();
    scene.world.Step(kFrame);
    // The timeline lasts 3 s, so the skip lands on 2.8 and the single step adds one frame. The 0.2
    // s run after it passes the end, which switches the events off and gives control back.
    EXPECT_NEAR(own.time(), 3.0 - 0.2 + kFrame, 1e-4);
    scene.Run(0.2f);
    EXPECT_EQ(own.state(), PlayState::Stopped);
    EXPECT_FALSE(scene.Object("Own Events").activeSelf());
    EXPECT_TRUE(scene.Get<ControllerInputManager>("Player").CanControl);
}

TEST(TimelineControllerTest, WithoutASkipButtonItSaysSoAndStillPlays) {
    CutsceneScene scene;
    auto& controller = scene.Get<TimelineController>("Customer Cutscene");
    auto& own = scene.Get<PlayableDirector>("Own Director");
    controller.SkipButton = nullptr;
    LogCapture log;
    controller.PlayThisTimeline(&own);
    EXPECT_EQ(log.Count("NoSkipButtton"), 1u);
    EXPECT_EQ(own.state(), PlayState::Playing);
    // The scene's button still exists, but the controller no longer points to it, so it must gain
    // no listener.
    EXPECT_EQ(scene.Get<Button>("Skip").onClick.RuntimeListenerCount(), 0);
}

}  // namespace
}  // namespace spn::game::test
