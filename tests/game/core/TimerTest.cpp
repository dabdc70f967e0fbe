/*
 * Runs a level's countdown frame by frame and checks its label, its colour, its ticks and the
 * moment the level fails. Level builds the scene with a saved level number and a list of budgets,
 * and a test then starts, pauses, freezes or sets the timer and steps the world. Two switches act
 * on the count: StartTimer and EndTimer say whether it runs, and LevelFailedTimer freezes it.
 * Failures are counted by a listener on the current activity.
 */
#include "game/core/Timer.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/log/Log.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

class TimerTest : public GameFixture {
protected:
    // A level with its countdown: budgets per level, the panel and label hidden until started.
    Timer& Level(std::vector<int> budgets, int level = 0) {
        // The saved level picks the budget, so it has to be stored before the timer wakes.
        SetPref("Activity", level);
        // Activation waits until the whole level is built, so no component wakes before the
        // objects it works with exist.
        world.SuspendActivation();
        MakeGameManager();
        MakeHud();
        MakeActivities();
        failed.Listen(activities[level]->OnFailed);
        timer = &MakeTimer(std::move(budgets));
        world.ResumeActivation();
        body->isKinematic = true;
        world.Step(kFrame);
        return *timer;
    }
    Timer& MakeTimer(std::vector<int> budgets) {
        GameObject& panel = world.CreateObject("TimerPanel");
        // Panel and label start hidden, so a test can tell that starting the timer is what shows
        // them.
        panel.SetActive(false);
        GameObject& label = world.CreateObject("TimerLabel", &panel.transform());
        label.SetActive(false);
        Timer& t = world.CreateObject("Timer").AddComponent<Timer>();
        t.timerPanel = &panel;
        t.timerLabel = &label.AddComponent<Text>();
        t.timeAlocate = std::move(budgets);
        return t;
    }
    const std::string& Label() const { return timer->timerLabel->text; }
    bool Red() const { return timer->timerLabel->color == kRed; }

    Timer* timer = nullptr;
    EventCount failed;
};

TEST_F(TimerTest, TheLabelShowsMinutesAndTwoDigitSecondsOneFrameBehind) {
    struct Case {
        int budget;
        int frames;  // of counting
        const char* label;
    };
    // A frame is 0.02 s and the label drops the fraction. After 25 frames 125 s has become 124.5,
    // which reads as 124 whole seconds, or 2:04.
    const Case cases[] = {
        {125, 1, "0:00"},  // the first counting frame still shows the whole seconds it started with
        {125, 25, "2:04"},  // 124.5 s left
        {91, 30, "1:30"},   // 90.4 s left
        {10, 5, "0:09"},    // 9.9 s left
        {600, 50, "9:59"},
    };
    Level({0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.budget << " s, " << c.frames << " frames");
        timer = &MakeTimer({c.budget});
        timer->StartTimer(true);
        for (int i = 0; i < c.frames; ++i) world.Step(kFrame);
        EXPECT_EQ(Label(), c.label);
        EXPECT_FALSE(Red());
        // Removes the timer before the next case, so that it does not go on counting beside the
        // new one.
        world.Destroy(timer->gameObject());
    }
}

TEST_F(TimerTest, StartShowsThePanelAndTakesTheSavedLevelsBudget) {
    Level({30, 60, 90, 120, 150}, 2);
    EXPECT_FLOAT_EQ(timer->time, 90.0f);
    EXPECT_FALSE(timer->timerPanel->activeSelf());

    timer->StartTimer(false);
    EXPECT_TRUE(timer->timerPanel->activeSelf());
    EXPECT_TRUE(timer->timerLabel->gameObject().activeSelf());
    Run(1.0f);
    EXPECT_FLOAT_EQ(timer->time, 90.0f) << "shown but not counting";

    timer->Set_Timer(42.5f);
    timer->EndTimer(true);
    // EndTimer(true) lets the count run. Two frames are needed because the label lags by one: the
    // first counts, the second shows the 42 whole seconds.
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(Label(), "0:42");
}

TEST_F(TimerTest, ALevelWithoutABudgetTakesTheFirstOnesAndSaysSo) {
    LogCapture log;
    Level({30}, 3);
    EXPECT_FLOAT_EQ(timer->time, 30.0f);
    EXPECT_TRUE(log.Contains("no time budget for level 3; using level 0's"));
}

TEST_F(TimerTest, TheLabelTurnsRedAtThirtySecondsAndStaysRed) {
    Level({45});
    timer->StartTimer(true);
    for (int frames = 0; frames < 1000; ++frames) {
        world.Step(kFrame);
        // Whole seconds decide the colour: the first value under 31 already reads as 30. From 45 s
        // that takes about 700 frames, well within the cap.
        if (timer->time < 31.0f) break;
        EXPECT_FALSE(Red()) << timer->time << " s left";
    }
    EXPECT_TRUE(Red()) << "on the first frame under 31 s";
    Run(33.0f);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_TRUE(Red());
}

TEST_F(TimerTest, AShortBudgetNeverTurnsRed) {
    Level({20});
    timer->StartTimer(true);
    // Twenty seconds of counting and about one more before the failure fit into this run. The
    // count begins below thirty, and the label keeps its colour to the end.
    Run(22.0f);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(Red());
}

TEST_F(TimerTest, TheLevelFailsOnceAboutASecondAfterTheCountReachesZero) {
    for (int budget : {0, 3}) {
        SCOPED_TRACE(testing::Message() << budget << " s");
        // Clears the previous pass's level, whose timer would otherwise live on beside the new
        // one. The counter is reset before Level, because Level attaches it to the new activity.
        world.UnloadScene(world.activeSceneId());
        failed = EventCount{};
        LogCapture log;
        Level({budget});
        timer->StartTimer(true);
        // Stops 0.96 s past zero, and the next run goes on to 1.04 s, so the failure is pinned to
        // a window of 0.08 s around one second.
        Run(budget + 0.96f);
        EXPECT_EQ(Label(), "0:00");
        EXPECT_EQ(failed.calls, 0);
        EXPECT_FALSE(hud->MissionFailedPanel->activeSelf());
        Run(0.08f);
        EXPECT_EQ(failed.calls, 1);
        EXPECT_TRUE(hud->MissionFailedPanel->activeSelf());
        EXPECT_EQ(Label(), "0:00");
        EXPECT_TRUE(timer->islevelfailed);
        EXPECT_FALSE(timer->canStart);
        Run(3.0f);
        EXPECT_EQ(failed.calls, 1);
        EXPECT_EQ(log.Count("Level Failed = 0"), 1u);
    }
    // Unfrozen past zero, it fails again on its next counting frame.
    timer->LevelFailedTimer(false);
    timer->EndTimer(true);
    world.Step(kFrame);
    EXPECT_EQ(failed.calls, 2);
    EXPECT_FALSE(timer->canStart);
}

TEST_F(TimerTest, AFrozenTimerNeitherCountsNorFails) {
    Level({5});
    timer->StartTimer(true);
    Run(1.0f);
    const float left = timer->time;
    const std::string shown = Label();
    timer->LevelFailedTimer(true);
    Run(10.0f);
    EXPECT_FLOAT_EQ(timer->time, left);
    EXPECT_EQ(Label(), shown);
    EXPECT_EQ(failed.calls, 0);

    timer->LevelFailedTimer(false);
    // The remaining time plus the second that passes after zero, with a little to spare.
    Run(left + 1.1f);
    EXPECT_EQ(failed.calls, 1);
}

TEST_F(TimerTest, APausedCountResumesWhereItStood) {
    Level({20});
    timer->StartTimer(true);
    Run(7.3f);
    EXPECT_NEAR(timer->time, 12.7f, 1e-3f);
    timer->EndTimer(false);
    Run(3.0f);
    EXPECT_NEAR(timer->time, 12.7f, 1e-3f);
    EXPECT_EQ(Label(), "0:12");

    timer->EndTimer(true);
    // With time scaled to zero the frames still run but the count must not move, although the
    // timer itself is switched on.
    world.time.timeScale = 0.0f;
    Run(3.0f);
    EXPECT_NEAR(timer->time, 12.7f, 1e-3f);
    world.time.timeScale = 1.0f;
    Run(0.7f);
    EXPECT_NEAR(timer->time, 12.0f, 1e-3f);
    EXPECT_EQ(failed.calls, 0);
}

TEST_F(TimerTest, TicksOnceInEachOfTheLastTenSecondsAndNotAfterTheEnd) {
    Level({15});
    auto& source = world.CreateObject("Tick").AddComponent<AudioSource>();
    source.clip = AudioClip::Create("sounds/tick.wav", 0.07f);
    // Keeps the source from starting by itself, since the counter below takes in every start the
    // backend records.
    source.playOnAwake = false;
    timer->tickSound = &source;
    auto ticks = [&] { return world.Get<AudioSystem>().recording().Count(RecordingAudioBackend::Call::Start); };
    timer->StartTimer(true);
    Run(4.9f);
    EXPECT_EQ(ticks(), 0u) << "10.1 s left";
    Run(0.2f);
    EXPECT_EQ(ticks(), 1u) << "9.9 s left";
    Run(9.7f);
    // One tick falls in each whole second from 9 down to 0, so with 0.2 s left all ten have
    // sounded. The wait between zero and the failure adds none.
    EXPECT_EQ(ticks(), 10u) << "0.2 s left";
    Run(3.0f);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(ticks(), 10u);
}

}  // namespace
}  // namespace spn::game::test
