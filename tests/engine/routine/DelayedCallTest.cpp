/*
 * Checks calls to a component's operations that are asked for by name and arrive after a delay in
 * game time. A probe component registers its operations and notes the frames in which they run. A
 * table of cases steps a world 60 times and compares those frames; the other tests cover refused
 * requests, a destroyed component and calls queued from fixed steps. The delays are met by
 * counting steps of fixed length, so the expected frames change with the step length.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/routine/RoutineScheduler.hpp"

namespace spn {
namespace {

// Frames in which its operations were called.
class RoutineCallProbe : public Component {
public:
    void Ping() { pings.push_back(world().time.frameCount); }
    void PingOnce() {
        Ping();
        // Cancels by name from inside the call itself, so the scheduler has to cope with its entry
        // going away while it is being run.
        CancelInvoke("PingOnce");
    }
    void Aim(float) {}
    void FixedUpdate() override {
        // Off unless a test turns it on, so the probe queues nothing of its own in the other
        // tests.
        if (!rising) return;
        ++rises;
        Invoke("Fall", 1.0f);
    }
    void Fall() { ++falls; }

    std::vector<int64_t> pings;
    bool rising = false;
    int rises = 0;
    int falls = 0;
};

}  // namespace
}  // namespace spn

// Invoke finds operations by these registered names. Aim is registered too, so that it is refused
// for its argument and not as an unknown name.
SPN_REGISTER_COMPONENT(spn::RoutineCallProbe, [](spn::TypeBuilder<spn::RoutineCallProbe>& t) {
    t.Operation("Ping", &spn::RoutineCallProbe::Ping);
    t.Operation("PingOnce", &spn::RoutineCallProbe::PingOnce);
    t.Operation("Aim", &spn::RoutineCallProbe::Aim);
    t.Operation("Fall", &spn::RoutineCallProbe::Fall);
});

namespace spn {
namespace {

using Frames = std::vector<int64_t>;

struct CallCase {
    const char* name;
    std::function<void(World&, RoutineCallProbe&)> atStart;  // before the first frame
    // May be null, in which case nothing happens at frame 30.
    std::function<void(World&, RoutineCallProbe&)> atFrame30;
    Frames expected;  // frames of the calls, within 60 frames of 0.02 s
    bool invokingAtEnd;
};
// GoogleTest finds this by its name and argument type, and prints the case's name in place of its
// raw bytes.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

// The cases run under the suite name "Cases/DelayedCalls", so the plain tests below can use the
// bare name without this fixture.
class DelayedCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(DelayedCalls, ArriveInTheExpectedFrames) {
    const CallCase& c = GetParam();
    World world;
    GameObject& object = world.CreateObject("caller");
    auto& probe = object.AddComponent<RoutineCallProbe>();
    c.atStart(world, probe);
    for (int i = 1; i <= 60; ++i) {
        world.Step(0.02f);
        // Runs after frame 30 has been stepped, at 0.6 s: calls due at 0.1 and 0.5 s have arrived,
        // one due at 0.9 s has not.
        if (i == 30 && c.atFrame30) c.atFrame30(world, probe);
    }
    EXPECT_EQ(probe.pings, c.expected);
    EXPECT_EQ(probe.IsInvoking("Ping") || probe.IsInvoking("PingOnce"), c.invokingAtEnd);
}

// A delay divided by 0.02 gives the frame: 0.1 s is frame 5. Repeating every 0.4 s from there
// gives frames 25 and 45; the next would be 65, past the end, so that case is still invoking.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelayedCalls,
    ::testing::Values(
        CallCase{"Once", [](World&, RoutineCallProbe& p) { p.Invoke("Ping", 0.1f); }, nullptr, {5}, false},
        CallCase{
            "ZeroDelayIsNextFrame", [](World&, RoutineCallProbe& p) { p.Invoke("Ping", 0.0f); }, nullptr, {1}, false},
        CallCase{"TwiceBothArrive",
                 [](World&, RoutineCallProbe& p) {
                     // The later call is asked for first, so arrival has to follow the due time
                     // and not the order of asking.
                     p.Invoke("Ping", 0.2f);
                     p.Invoke("Ping", 0.1f);
                 },
                 nullptr,
                 {5, 10},
                 false},
        CallCase{"Repeating",
                 [](World&, RoutineCallProbe& p) { p.InvokeRepeating("Ping", 0.1f, 0.4f); },
                 nullptr,
                 {5, 25, 45},
                 true},
        CallCase{"RepeatingCancelledByName",
                 [](World&, RoutineCallProbe& p) {
                     p.InvokeRepeating("Ping", 0.1f, 0.4f);
                     p.Invoke("Ping", 0.9f);
                 },
                 [](World&, RoutineCallProbe& p) { p.CancelInvoke("Ping"); },
                 {5, 25},
                 false},
        CallCase{"AllCancelled",
                 [](World&, RoutineCallProbe& p) {
                     p.InvokeRepeating("Ping", 0.1f, 0.4f);
                     p.Invoke("PingOnce", 0.9f);
                 },
                 [](World&, RoutineCallProbe& p) { p.CancelInvoke(); },
                 {5, 25},
                 false},
        CallCase{"OtherNameNotCancelled",
                 [](World&, RoutineCallProbe& p) { p.Invoke("Ping", 0.9f); },
                 [](World&, RoutineCallProbe& p) { p.CancelInvoke("PingOnce"); },
                 {45},
                 false},
        CallCase{"RepeatingCancelsItselfWhileCalled",
                 [](World&, RoutineCallProbe& p) { p.InvokeRepeating("PingOnce", 0.1f, 0.1f); },
                 nullptr,
                 {5},
                 false},
        CallCase{"FrozenByTimeScale",
                 [](World& w, RoutineCallProbe& p) {
                     w.time.timeScale = 0.0f;
                     p.Invoke("Ping", 0.1f);
                 },
                 nullptr,
                 {},
                 true},
        CallCase{"StretchedByTimeScale",
                 [](World& w, RoutineCallProbe& p) {
                     // Each frame adds 0.01 s of game time, so 0.1 s takes 10 frames instead of 5.
                     w.time.timeScale = 0.5f;
                     p.Invoke("Ping", 0.1f);
                 },
                 nullptr,
                 {10},
                 false},
        // Unlike routines, delayed calls are not tied to the object being active.
        CallCase{"ArriveWhileObjectInactive",
                 [](World&, RoutineCallProbe& p) {
                     p.Invoke("Ping", 0.1f);
                     p.gameObject().SetActive(false);
                 },
                 nullptr,
                 {5},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelayedCalls, UnknownOrUnfitCallLogsOneLineAndDoesNothing) {
    LogCapture capture;
    World world;
    auto& probe = world.CreateObject("caller").AddComponent<RoutineCallProbe>();
    probe.InvokeRepeating("Pong", 0.1f, 0.1f);
    for (int i = 0; i < 5; ++i) probe.Invoke("Pong", 0.1f);  // asked every step, reported once
    probe.Invoke("Aim", 0.1f);
    probe.Invoke("Ping", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(probe.IsInvoking("Pong"));
    EXPECT_FALSE(probe.IsInvoking("Aim"));
    for (int i = 0; i < 20; ++i) world.Step(0.02f);
    // Six requests for Pong make one line, and Aim and the NaN delay one each. The total also
    // shows that nothing else was logged.
    EXPECT_EQ(capture.Count(), 3u);
    EXPECT_EQ(capture.Count("Invoke(\"Pong\") on 'caller': RoutineCallProbe has no operation of that name"), 1u);
    EXPECT_EQ(capture.Count("Invoke(\"Aim\") on 'caller': RoutineCallProbe.Aim takes an argument (float)"), 1u);
    EXPECT_EQ(capture.Count("Invoke(\"Ping\") on 'caller': NaN seconds"), 1u);
    EXPECT_TRUE(probe.pings.empty());
    EXPECT_EQ(world.Get<RoutineScheduler>().InvokeCount(), 0u);
}

TEST(DelayedCalls, DestroyingTheComponentDropsItsCalls) {
    World world;
    auto& probe = world.CreateObject("caller").AddComponent<RoutineCallProbe>();
    probe.InvokeRepeating("Ping", 0.1f, 0.1f);
    probe.Invoke("Ping", 0.2f);
    // Destroys the component alone; its object stays in the world.
    world.Destroy(probe);
    for (int i = 0; i < 20; ++i) world.Step(0.02f);  // would call into freed memory
    EXPECT_EQ(world.Get<RoutineScheduler>().InvokeCount(), 0u);
}

TEST(DelayedCalls, CallsQueuedInFixedStepsArriveOneForOneASecondLater) {
    World world;
    auto& probe = world.CreateObject("screwdriver").AddComponent<RoutineCallProbe>();
    probe.rising = true;
    // Two fixed steps a frame, each queueing a call at its own step time (0, 0.02, 0.04 ...):
    // at frame n (time 0.04 n) the calls queued up to 1 s before have arrived, two a frame.
    for (int n = 1; n <= 60; ++n) {
        world.Step(0.04f);
        // Frame 25 is at 1 s, when just the call queued at time 0 is due: 2 * 25 - 49 = 1. Frame
        // 26 adds those due at 1.02 and 1.04 s, giving 3.
        ASSERT_EQ(probe.falls, n < 25 ? 0 : 2 * n - 49) << "frame " << n;
    }
    probe.rising = false;
    // 30 frames are 1.2 s, longer than the 1 s delay, so the 49 calls still waiting after frame 60
    // have time to arrive. No new ones are queued meanwhile.
    for (int n = 0; n < 30; ++n) world.Step(0.04f);
    EXPECT_EQ(probe.rises, 120);
    EXPECT_EQ(probe.falls, probe.rises);
}

}  // namespace
}  // namespace spn
