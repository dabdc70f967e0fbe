/*
 * Checks components that raise events at moments of an object's life or after a delay, and one
 * that hides its object at the start. The tests attach listeners, step the world for a given time
 * and compare what was heard or counted. Where a component fires as it wakes, activation is
 * suspended until its listeners and settings are in place. Times are chosen a little before and
 * after each due moment, so that the exact frame does not matter.
 */
#include "game/tasks/EventTriggers.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/ui/Text.hpp"
#include "game/tasks/DelayTriggerEvent.hpp"
#include "game/tasks/EventTriggersDelay.hpp"
#include "game/tasks/disable_em.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

using spn::test::RunFor;

TEST(EventTriggersTest, LifecycleMomentsFireInOrderAndOnlyEnableAndDisableRepeat) {
    std::vector<std::string> heard;  // outlives the world, whose teardown disables
    World world;
    GameObject& go = world.CreateObject("Wiring");
    world.SuspendActivation();  // as a scene load wakes its objects
    EventTriggers& events = go.AddComponent<EventTriggers>();
    events.OnAwakeEvent.AddListener([&] { heard.push_back("awake"); });
    events.OnEnableEvent.AddListener([&] { heard.push_back("enable"); });
    events.OnStartEvent.AddListener([&] { heard.push_back("start"); });
    events.OnDisableEvents.AddListener([&] { heard.push_back("disable"); });
    // Awake and enable fire once activation resumes, so listeners added after this line would miss
    // them.
    world.ResumeActivation();
    world.Step(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"awake", "enable", "start"}));
    heard.clear();
    go.SetActive(false);
    go.SetActive(true);
    // The step gives a second start the chance to fire; its absence from the list shows that it
    // does not repeat.
    world.Step(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"disable", "enable"}));
}

TEST(EventTriggersTest, ADelayedEnableFiresOncePerEnablingThatLasts) {
    World world;
    GameObject& go = world.CreateObject("Delay");
    world.SuspendActivation();
    EventTriggersDelay& delay = go.AddComponent<EventTriggersDelay>();
    // Set before activation resumes, because the wait begins with the enabling.
    delay.EnableDelay = 1.0f;
    EventCount fired;
    fired.Listen(delay.OnEnableEvent);
    world.ResumeActivation();
    RunFor(world, 0.9f);
    EXPECT_EQ(fired.calls, 0);
    RunFor(world, 0.2f);
    EXPECT_EQ(fired.calls, 1);

    // Off and on again within the delay, by the object or by the component: a fresh wait.
    go.SetActive(false);
    go.SetActive(true);
    RunFor(world, 0.5f);
    go.SetActive(false);
    // Only 0.5 s of the wait had passed when the object went off. The 2 s spent inactive neither
    // complete it nor fire it.
    RunFor(world, 2.0f);
    EXPECT_EQ(fired.calls, 1);
    go.SetActive(true);
    RunFor(world, 0.5f);
    delay.SetEnabled(false);
    delay.SetEnabled(true);
    // By now 1.2 s have passed since the object came on, but only 0.7 s since the component was
    // switched back on, so the count stays at 1. The next 0.4 s bring the fresh wait to 1.1 s and
    // it fires.
    RunFor(world, 0.7f);
    EXPECT_EQ(fired.calls, 1);
    RunFor(world, 0.4f);
    EXPECT_EQ(fired.calls, 2);
    // The component is still enabled, so a wait that restarted itself would fire again in this
    // time.
    RunFor(world, 2.0f);
    EXPECT_EQ(fired.calls, 2);
}

// A delayed trigger with a countdown label on the HUD (hidden until it counts).
class DelayTriggerEventTest : public ::testing::Test {
protected:
    DelayTriggerEventTest() {
        GameObject& label = world.CreateObject("Countdown");
        // The label starts out hidden, so a test that finds it active knows that a countdown has
        // shown it.
        label.SetActive(false);
        timer = &label.AddComponent<Text>();
        trigger = &world.CreateObject("Delay").AddComponent<DelayTriggerEvent>();
        trigger->TimerText = timer;
        fired.Listen(trigger->Events);
        world.Step(kFrame);
    }

    World world;
    Text* timer = nullptr;
    DelayTriggerEvent* trigger = nullptr;
    EventCount fired;
};

TEST_F(DelayTriggerEventTest, TheCountdownShowsWholeSecondsRoundedThenHidesAndFires) {
    trigger->TriggerEvent(3.0f);
    // What the label shows, by seconds since the call: 3 for the first half second, 2 and 1
    // for a second each, 0 for the last half second.
    struct Moment {
        float at;
        const char* shown;
    };
    // The label rounds the time left: at 0.4 s, 2.6 is left and shows 3; at 0.6 s, 2.4 shows 2; at
    // 2.6 s, 0.4 shows 0. The moments keep clear of the half seconds, where the text changes.
    const Moment moments[] = {{0.1f, "3"}, {0.4f, "3"}, {0.6f, "2"}, {1.4f, "2"},
                              {1.6f, "1"}, {2.4f, "1"}, {2.6f, "0"}, {2.94f, "0"}};
    float now = 0.0f;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        // The moments count from the call, so only the difference to the previous one is run.
        RunFor(world, m.at - now);
        now = m.at;
        EXPECT_TRUE(timer->gameObject().activeSelf());
        EXPECT_EQ(timer->text, m.shown);
        EXPECT_EQ(fired.calls, 0);
    }
    // This reaches about 3.04 s, just past the due time.
    RunFor(world, 0.1f);
    EXPECT_FALSE(timer->gameObject().activeSelf());
    EXPECT_EQ(fired.calls, 1);
}

TEST_F(DelayTriggerEventTest, NoTimeFiresInTheCallAndCallsRunSideBySide) {
    // No frame is stepped before the check, so a zero delay has to fire inside the call and never
    // show the label.
    trigger->TriggerEvent(0.0f);
    EXPECT_EQ(fired.calls, 1);
    EXPECT_FALSE(timer->gameObject().activeSelf());

    trigger->TriggerEvent(1.0f);
    RunFor(world, 0.5f);
    // The second call comes 0.5 s into the first and does not replace it: the first is due at 1.0
    // s and seen at 1.1, the second is due at 1.5 s and seen at 1.6.
    trigger->TriggerEvent(1.0f);
    RunFor(world, 0.6f);
    EXPECT_EQ(fired.calls, 2);
    RunFor(world, 0.5f);
    EXPECT_EQ(fired.calls, 3);

    // Without a label it just waits.
    trigger->TimerText = nullptr;
    trigger->TriggerEvent(0.5f);
    RunFor(world, 0.4f);
    EXPECT_EQ(fired.calls, 3);
    RunFor(world, 0.2f);
    EXPECT_EQ(fired.calls, 4);
}

TEST_F(DelayTriggerEventTest, ACancelledCountdownNeverFiresAndTakesItsLabelAway) {
    trigger->TriggerEvent(2.0f);
    RunFor(world, 1.0f);
    EXPECT_TRUE(timer->gameObject().activeSelf());
    // The label is an object of its own and does not go inactive with the trigger, so the
    // cancelling has to hide it explicitly.
    trigger->gameObject().SetActive(false);
    EXPECT_FALSE(timer->gameObject().activeSelf());
    trigger->gameObject().SetActive(true);
    // Only 1 s was left at the cancelling, so a countdown that resumed would have fired well
    // within these 3 s.
    RunFor(world, 3.0f);
    EXPECT_EQ(fired.calls, 0);
    EXPECT_FALSE(timer->gameObject().activeSelf());
}

TEST(DisableEmTest, ItsObjectHidesAtTheStart) {
    World world;
    GameObject& go = world.CreateObject("Layout Guide");
    go.AddComponent<disable_em>();
    // Adding the component does not hide the object yet; that happens in the first step.
    EXPECT_TRUE(go.activeSelf());
    world.Step(kFrame);
    EXPECT_FALSE(go.activeSelf());
}

}  // namespace
}  // namespace spn::game::test
