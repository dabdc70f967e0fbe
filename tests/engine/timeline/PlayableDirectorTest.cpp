/*
 * Plays a two-second timeline through a PlayableDirector in a stepped World and checks what
 * reaches the bound objects: activation, signals, animation and the stopped event. The fixture
 * class loads the asset and binds its objects by track name; most tests then call Play, move time
 * on with Run, and read back activeSelf, the probe's signals and the stops counter. The last two
 * tests start from files instead: a scene whose director starts itself, and timelines that must
 * fail to load with a precise message.
 */
#include "engine/timeline/PlayableDirector.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/animation/AnimationProbes.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using animation_test::CallProbe;
using math::test::VecNear;

// At 20 ms a frame, the two-second timeline takes 100 steps.
constexpr float kFrame = 0.02f;

class PlayableDirectorTest : public ::testing::Test {
protected:
    // Both shown objects start inactive, so finding one active later means its track switched it
    // on. playOnAwake is cleared before the first step, which leaves the start to each test's own
    // Play.
    PlayableDirectorTest() {
        assets.SetRoot(test::Fixture(""));
        events = &world.CreateObject("Events");
        whole = &world.CreateObject("Whole");
        events->SetActive(false);
        whole->SetActive(false);
        receiver = &world.CreateObject("Receiver").AddComponent<CallProbe>();
        director = &world.CreateObject("Director").AddComponent<PlayableDirector>();
        director->playOnAwake = false;
        director->playableAsset = assets.Load<TimelineAsset>("animation/cutscene.timeline.json");
        EXPECT_TRUE(director->playableAsset);
        director->SetBinding("Cutscene Events", events);
        director->SetBinding("Whole", whole);
        director->SetBinding("Calls", &receiver->gameObject());
        director->stopped.AddListener([this] { ++stops; });
    }

    // Steps until the timeline has played `seconds` past where it is.
    void Run(float seconds) {
        // Rounds to the nearest whole frame. A quotient such as 0.6 / 0.02 can land just under 30
        // in floating point, and plain truncation would then step 29 times.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }

    World world;
    // Must stay below world: members are initialised in declaration order and this initializer
    // calls into it.
    AssetCache& assets = world.Get<AssetCache>();
    GameObject* events = nullptr;
    GameObject* whole = nullptr;
    CallProbe* receiver = nullptr;
    PlayableDirector* director = nullptr;
    int stops = 0;
};

TEST_F(PlayableDirectorTest, ActivationTrackShowsItsObjectInsideItsClipsAndStopsAtTheEnd) {
    EXPECT_DOUBLE_EQ(director->duration(), 2.0);
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_TRUE(whole->activeSelf());  // the first moment applies at once
    EXPECT_FALSE(events->activeSelf());
    // The samples sit on both sides of each clip edge: hidden at 0.4 and shown at 0.6 puts the
    // start between them, and 1.4 and 1.6 do the same for the end.
    const struct {
        float until;
        bool shown;
    } moments[] = {{0.4f, false}, {0.6f, true}, {1.4f, true}, {1.6f, false}, {1.96f, false}};
    // Time already played, so that Run gets only the difference: going from 0.6 to 1.4 steps 0.8
    // s, or 40 frames.
    float at = 0.0f;
    for (const auto& m : moments) {
        Run(m.until - at);
        at = m.until;
        SCOPED_TRACE(at);
        EXPECT_EQ(events->activeSelf(), m.shown);
        EXPECT_TRUE(whole->activeSelf());
        EXPECT_NEAR(director->time(), at, 1e-3);
    }
    EXPECT_EQ(stops, 0);

    Run(0.1f);  // wrap mode None: the end stops it
    EXPECT_EQ(director->state(), PlayState::Stopped);
    // Stopping rewinds the time and puts Whole back to inactive, as it was before Play.
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_FALSE(whole->activeSelf());
    EXPECT_EQ(stops, 1);
    // More frames after the stop must not raise the event again.
    Run(0.5f);
    EXPECT_EQ(stops, 1);
}

TEST_F(PlayableDirectorTest, HoldKeepsTheLastMomentUntilStopped) {
    director->wrapMode = DirectorWrapMode::Hold;
    director->Play();
    // Half a second more than the timeline has. The time is held at exactly 2.0 and the state
    // stays Playing, so no stopped event comes until Stop is called.
    Run(2.5f);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->time(), 2.0);
    EXPECT_TRUE(whole->activeSelf());  // its clip reaches the end, so it holds
    EXPECT_FALSE(events->activeSelf());
    EXPECT_EQ(stops, 0);

    director->Stop();
    EXPECT_FALSE(whole->activeSelf());
    EXPECT_EQ(stops, 1);
    // Stopping a director that is already stopped raises no second event.
    director->Stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(PlayableDirectorTest, PauseHoldsTimeAndResumeGoesOn) {
    director->Play();
    Run(0.6f);
    director->Pause();
    // The world steps on for 50 frames while the director stands at 0.6, inside the Events clip,
    // so the object stays shown.
    Run(1.0f);
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_NEAR(director->time(), 0.6, 1e-3);
    EXPECT_TRUE(events->activeSelf());
    director->Resume();
    // Goes on from 0.6 to 1.6, past the clip's end and the first signal but short of the second.
    Run(1.0f);
    EXPECT_FALSE(events->activeSelf());
    EXPECT_EQ(receiver->signals, std::vector<std::string>{"mid"});
}

TEST_F(PlayableDirectorTest, SignalsFireOnceAsPlaybackPassesThem) {
    director->Play();
    // Runs past the end at 2.0, so a signal close to the end must be heard before the director
    // stops.
    Run(2.2f);
    EXPECT_EQ(receiver->signals, (std::vector<std::string>{"mid", "late"}));

    receiver->signals.clear();
    director->wrapMode = DirectorWrapMode::Loop;
    // The first run stopped and rewound, so this one starts from zero again.
    director->Play();
    Run(4.1f);  // two whole loops and a bit
    EXPECT_EQ(receiver->signals, (std::vector<std::string>{"mid", "late", "mid", "late"}));
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_NEAR(director->time(), 0.1, 1e-3);
}

TEST_F(PlayableDirectorTest, SetTimeJumpsAndTheRestPlaysToTheEnd) {
    director->Play();
    Run(0.6f);
    ASSERT_TRUE(events->activeSelf());
    // A skip: 0.1 s before the end. The signal jumped over stays silent unless retroactive.
    director->SetTime(director->duration() - 0.1);
    // One frame takes the time from 1.9 to 1.92, which is enough to raise the late signal. The
    // five frames after it pass 2.0 and must not raise it again.
    world.Step(kFrame);
    EXPECT_FALSE(events->activeSelf());
    EXPECT_EQ(receiver->signals, std::vector<std::string>{"late"});
    EXPECT_EQ(stops, 0);
    Run(0.1f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(receiver->signals, std::vector<std::string>{"late"});

    // Out-of-range times are held to the timeline.
    director->SetTime(-3.0);
    director->Play();
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
}

TEST_F(PlayableDirectorTest, AnimationTrackPlaysOverTheControllerAndGivesTheAnimatorBack) {
    GameObject& actor = world.CreateObject("Actor");
    Transform& body = world.CreateObject("Body", &actor.transform()).transform();
    Animator& animator = actor.AddComponent<Animator>();
    animator.controller = assets.Load<AnimatorController>("animation/simple.controller.json");
    animator.applyRootMotion = true;
    // The constructor binds nothing to this name, so only this test gives the track a target.
    director->SetBinding("Actor", &actor);

    director->Play();
    Run(0.5f);
    EXPECT_TRUE(VecNear(body.LocalPosition(), {1, 0, 0}));  // the walk's pose, not the controller's idle
    Run(0.6f);  // the clip ended at 1 s: the controller poses again, and nothing walks
    EXPECT_TRUE(VecNear(body.LocalPosition(), {0, 0, 0}));
    // Root motion moves the actor itself, while the pose checks above look at its child.
    const float walked = actor.transform().Position().z;
    EXPECT_NEAR(walked, 1.5f, 0.05f);
    // Takes playback to 2.1 s, past the timeline's end. The actor must stay where the clip left
    // it, neither drifting on nor snapping back.
    Run(1.0f);
    EXPECT_FLOAT_EQ(actor.transform().Position().z, walked);
}

TEST_F(PlayableDirectorTest, SceneFileBindsTracksAndPlaysOnAwake) {
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile("animation/cutscene.scene.json"));
    GameObject* shown = world.FindByPath("Events");
    GameObject* done = world.FindByPath("Done");
    ASSERT_TRUE(shown && done);
    Run(0.7f);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(done->activeSelf());
    // Now 2.1 s in: the director has stopped by itself, without a call to Play or Stop from the
    // test.
    Run(1.4f);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_TRUE(done->activeSelf());  // the stopped event, wired in the file
}

TEST_F(PlayableDirectorTest, BrokenTimelinesSayWhereAndWhy) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"animation/broken/duplicate_track.timeline.json",
         "duplicate_track.timeline.json:4: tracks[1].name: two tracks are called \"Door\""},
        {"animation/broken/backwards_clip.timeline.json",
         "backwards_clip.timeline.json:4: tracks[0].clips[0]: ends before it starts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh capture for each case, so a message logged for one file cannot satisfy the check
        // for the next.
        LogCapture log;
        EXPECT_EQ(assets.Load<TimelineAsset>(c.file), nullptr);
        // The last line is read only when something was logged, since an empty log has none.
        EXPECT_TRUE(log.Contains(c.message)) << (log.Count() ? log.Lines().back() : "nothing logged");
    }
}

}  // namespace
}  // namespace spn
