/*
 * Checks how the activity manager picks one activity from the saved "Activity" preference, how
 * that activity starts after its delay, and how completion and failure reach the preferences and
 * the HUD. Most tests go through Play, which builds the scene with activation held back, hooks
 * counters to the activities' events and then lets it wake. The first world step after that runs
 * the starts and shows the chosen activity. Progress is kept in integer preferences, so calls that
 * move the level on are judged by "Activity" and "UnlockedLevels", not by what the scene shows.
 */
#include "game/core/Activity.hpp"

#include <set>

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/math/Random.hpp"
#include "game/core/ActivityManager.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

class ActivityTest : public GameFixture {
protected:
    // The gameplay scene with `level` saved; activity i waits `delays[i]` (0 when not given).
    void Play(int level, std::vector<float> delays = {}) {
        // A negative level leaves the preference unwritten, as on a first run.
        if (level >= 0) SetPref("Activity", level);
        // Held back so that the delays and listeners are in place before any activity can wake or
        // start; a zero-delay start could otherwise go uncounted.
        world.SuspendActivation();
        MakeGameManager();
        MakeHud();
        MakeActivities();
        for (size_t i = 0; i < activities.size(); ++i) {
            activities[i]->OnInitDelayTimer = i < delays.size() ? delays[i] : 0.0f;
            started[i].Listen(activities[i]->OnInit);
            completed[i].Listen(activities[i]->OnComplete);
            failed[i].Listen(activities[i]->OnFailed);
        }
        world.ResumeActivation();
        body->isKinematic = true;  // no floor here: the rig stays where it is put
    }
    // Indices come out in ascending order, so comparing with a one-element list checks both that
    // this activity is shown and that the others are hidden.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (size_t i = 0; i < activities.size(); ++i)
            if (activities[i]->gameObject().activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }

    // Indexed like activities. Play writes one entry per activity, so a scene with more than five
    // activities must not be built through it.
    EventCount started[5];
    EventCount completed[5];
    EventCount failed[5];
};

TEST_F(ActivityTest, EveryActivityHidesAtLoadAndTheSavedOneIsShown) {
    struct Case {
        int saved;  // -1: never written
        int shown;
        bool logged;
    };
    // The unwritten case comes first because the loop does not remove the preference again. With
    // activities 0 to 4, a saved 7 falls back to activity 0 and logs it, while an unwritten one
    // reads as 0 without a message.
    for (const Case& c : {Case{-1, 0, false}, Case{3, 3, false}, Case{4, 4, false}, Case{7, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "Activity " << c.saved);
        world.UnloadScene(world.activeSceneId());
        LogCapture log;
        Play(c.saved);
        EXPECT_TRUE(Shown().empty()) << "every activity hides itself at creation";
        world.Step(kFrame);
        EXPECT_EQ(Shown(), std::vector<int>{c.shown});
        EXPECT_EQ(manager->currentActivity.Get(), activities[c.shown]);
        EXPECT_EQ(ActivityManager::Instance(world), manager);
        EXPECT_EQ(log.Contains("no activity " + std::to_string(c.saved) + " in the scene; showing activity 0"),
                  c.logged);
        EXPECT_EQ(Pref("Activity"), std::max(c.saved, 0)) << "the saved level is left as it was";
    }
}

TEST_F(ActivityTest, TheShownActivityPlacesThePlayerThenFiresItsStartAfterItsDelay) {
    GameObject& start = world.CreateObject("Start2");
    start.transform().SetPositionAndRotation({4.0f, 0.0f, 1.0f}, glm::quat(glm::radians(glm::vec3(0, -90, 0))));
    Play(2, {0.0f, 0.0f, 1.0f});
    activities[2]->PlayerInitPosition = &start.transform();
    world.time.timeScale = 0.5f;  // the delay counts game time

    world.Step(kFrame);
    EXPECT_NEAR(glm::distance(rig->transform().Position(), glm::vec3(4.0f, 0.0f, 1.0f)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::dot(rig->transform().Forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_EQ(activities[2]->UI.Get(), hud);
    Run(1.9f);  // 0.95 s of game time
    EXPECT_EQ(started[2].calls, 0);
    Run(0.2f);
    EXPECT_EQ(started[2].calls, 1);
    Run(2.0f);
    EXPECT_EQ(started[2].calls, 1);

    // Starting it again runs the delay again without placing the player; twice runs it twice.
    rig->transform().SetPosition({0.0f, 5.0f, 0.0f});
    activities[2]->OnActivityInit();
    activities[2]->OnActivityInit();
    Run(2.2f);
    EXPECT_EQ(started[2].calls, 3);
    EXPECT_GT(rig->transform().Position().y, 1.0f);
    for (int other : {0, 1, 3, 4}) EXPECT_EQ(started[other].calls, 0) << other;
}

TEST_F(ActivityTest, WithoutAStartPointThePlayerStaysWhereTheSceneHasIt) {
    Play(1);
    // Moved after Play, so that a placement by NextActivity would show as a change.
    rig->transform().SetPosition({2.0f, 3.0f, 4.0f});
    manager->NextActivity();
    EXPECT_NEAR(glm::distance(rig->transform().Position(), glm::vec3(2.0f, 3.0f, 4.0f)), 0.0f, 1e-4f);
}

TEST_F(ActivityTest, AZeroDelayStartFiresInALaterFrameNeverDuringNextActivity) {
    Play(0);
    world.Step(kFrame);
    EXPECT_EQ(started[0].calls, 0) << "shown during this frame's start-up, started in the next";
    world.Step(kFrame);
    EXPECT_EQ(started[0].calls, 1);

    // NextActivity reads the preference afresh and swaps the shown activity within the call; only
    // the start event waits for a frame.
    SetPref("Activity", 1);
    manager->NextActivity();
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_EQ(started[1].calls, 0);
    world.Step(kFrame);
    EXPECT_EQ(started[1].calls, 1);
}

TEST_F(ActivityTest, NextMovesTheSavedLevelOnAndPastTheEndPicksOneOfTheFirstFour) {
    Play(0);
    world.Step(kFrame);
    // Level 4 moves on to 5 although the last activity is 4; only a saved level already past the
    // end, such as 5 or 9 below, leads to a random pick.
    for (int a = 0; a <= 4; ++a) {
        SetPref("Activity", a);
        manager->Next();
        EXPECT_EQ(Pref("Activity"), a + 1) << "from " << a;
    }
    std::set<int> picked;
    // Fixed seeds make the picks repeatable. The set must match exactly, so a pick of 4 fails as
    // surely as a level that is never picked.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        math::Random::Seed(seed);
        SetPref("Activity", seed % 2 == 0 ? 5 : 9);
        manager->Next();
        picked.insert(Pref("Activity"));
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(Shown(), std::vector<int>{0}) << "nothing changes in the running scene until it loads again";
}

TEST_F(ActivityTest, UnlockOpensTheNextLevelOnlyFromTheHighestOpenOneBelowFour) {
    Play(0);
    struct Case {
        int activity;
        int unlocked;
        int unlockedAfter;
    };
    // A level opens only when the one played equals the highest open one: 2 of 2 opens 3, but 1 of
    // 2 is a replay and opens nothing.
    for (const Case& c : {Case{2, 2, 3}, Case{1, 2, 2}, Case{0, 0, 1}, Case{3, 3, 4}, Case{3, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << "Activity " << c.activity << ", UnlockedLevels " << c.unlocked);
        SetPref("Activity", c.activity);
        SetPref("UnlockedLevels", c.unlocked);
        LogCapture log;
        manager->NexActivityUnlock();
        EXPECT_EQ(Pref("UnlockedLevels"), c.unlockedAfter);
        EXPECT_EQ(Pref("Activity"), c.activity);
        EXPECT_EQ(log.Count("Unlocked"), c.unlockedAfter != c.unlocked ? 1u : 0u);
    }

    // From level 4 on: a random one of the first four, the unlocked levels untouched.
    std::set<int> picked;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        math::Random::Seed(seed);
        SetPref("Activity", seed % 2 == 0 ? 4 : 5);
        SetPref("UnlockedLevels", 4);
        manager->NexActivityUnlock();
        picked.insert(Pref("Activity"));
        EXPECT_EQ(Pref("UnlockedLevels"), 4);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3}));

    manager->NexActivityUnlock(3);
    EXPECT_EQ(Pref("Activity"), 3);
}

TEST_F(ActivityTest, UnlockReachesTheLastLevelOfTheScene) {
    // Six levels: playing level 4 opens level 5; only past level 5 does a random one come.
    MakeActivities(6);
    // The limit follows the number of activities: with six, level 4 is no longer the last, so it
    // opens 5 and stays the saved level instead of giving way to a random pick.
    SetPref("Activity", 4);
    SetPref("UnlockedLevels", 4);
    LogCapture log;
    manager->NexActivityUnlock();
    EXPECT_EQ(Pref("UnlockedLevels"), 5);
    EXPECT_EQ(Pref("Activity"), 4);
    EXPECT_TRUE(log.Contains("Unlocked"));

    std::set<int> picked;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        math::Random::Seed(seed);
        SetPref("Activity", 5);
        manager->NexActivityUnlock();
        picked.insert(Pref("Activity"));
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(Pref("UnlockedLevels"), 5);
}

TEST_F(ActivityTest, CompletingAndFailingGoThroughTheHud) {
    Play(2);
    activities[2]->Cash = 250;
    world.Step(kFrame);
    LogCapture log;

    manager->CurrentActivityComplete();
    EXPECT_EQ(Pref("reward"), 500);
    EXPECT_TRUE(hud->MissionCompletePanel->activeSelf());
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(completed[2].calls, 1);
    EXPECT_TRUE(log.Contains("Level Completed = 2"));

    // Nothing guards a second completion or a failure after it.
    activities[2]->ActivityComplete();
    EXPECT_EQ(Pref("reward"), 1000);
    EXPECT_EQ(completed[2].calls, 2);
    activities[2]->ActivityFailed();
    EXPECT_TRUE(hud->MissionFailedPanel->activeSelf());
    EXPECT_EQ(failed[2].calls, 1);
    EXPECT_TRUE(log.Contains("Level Failed = 2"));
}

TEST_F(ActivityTest, ADelayedCompletionWaitsAndDiesWithItsActivity) {
    Play(1);
    world.Step(kFrame);
    activities[1]->ActivityComplete(2.0f);
    Run(1.9f);
    EXPECT_EQ(Pref("reward"), 0);
    EXPECT_FALSE(hud->MissionCompletePanel->activeSelf());
    Run(0.2f);
    EXPECT_EQ(Pref("reward"), 500);
    EXPECT_EQ(completed[1].calls, 1);

    // Hidden before the wait is over: nothing is paid and no panel shows.
    hud->MissionCompletePanel->SetActive(false);
    activities[1]->ActivityComplete(2.0f);
    Run(1.0f);
    // Hiding the activity 1 s into the 2 s wait drops the pending completion; the 3 s that follow
    // run well past its due time.
    activities[1]->gameObject().SetActive(false);
    Run(3.0f);
    EXPECT_EQ(Pref("reward"), 500);
    EXPECT_FALSE(hud->MissionCompletePanel->activeSelf());
    EXPECT_EQ(completed[1].calls, 1);
}

}  // namespace
}  // namespace spn::game::test
