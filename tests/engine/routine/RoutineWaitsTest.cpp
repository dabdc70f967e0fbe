/*
 * Checks in which frame each kind of wait lets its routine go on, and in what order routines
 * resume. Most tests start small routines on a RoutineProbe, step the world by fixed amounts and
 * compare the journal's "what@frame" entries. StartRoutine runs a body up to its first wait
 * straight away, so notes made before that carry the current frame. Each wait then costs at least
 * one frame, even when it is already met. The last test follows exceptions, which either reach an
 * awaiting routine or end the routine and are logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "engine/log/Log.hpp"
#include "engine/routine/RoutineScheduler.hpp"
#include "tests/engine/routine/RoutineProbe.hpp"

namespace spn {
namespace {

using test::RoutineJournal;
using test::RoutineProbe;
using Entries = std::vector<std::string>;

// --- routines used by the tests ---

Routine SecondsThenNote(RoutineProbe& p, float seconds) {
    co_await WaitForSeconds(seconds);
    p.Note("done");
}
Routine RealtimeThenNote(RoutineProbe& p, float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    p.Note("done");
}
Routine NextFrameThenNote(RoutineProbe& p) {
    co_await NextFrame();
    p.Note("done");
}
Routine UntilThenNote(RoutineProbe& p, int updates) {
    // The probe's Update raises the counter once per frame and conditions are asked after it, so a
    // target of 3 is met in frame 3 and not in frame 4. The probe is captured by reference to see
    // the live counter.
    co_await WaitUntil([&p, updates] { return p.updates >= updates; });
    p.Note("done");
}
Routine WhileThenNote(RoutineProbe& p, int updates) {
    // The same threshold with the test turned round, so it must resume in the same frame as the
    // WaitUntil version.
    co_await WaitWhile([&p, updates] { return p.updates < updates; });
    p.Note("done");
}

// Stands in for a background load: done from a given frame on.
struct FakeLoad {
    const World* world;
    int64_t doneAtFrame;
    // Depends only on the frame counter, so the wait has a fixed answer: with doneAtFrame 7 it is
    // false through frame 6 and true in frame 7.
    bool isDone() const { return world->time.frameCount >= doneAtFrame; }
};
Routine LoadThenNote(RoutineProbe& p, int64_t doneAtFrame) {
    auto load = std::make_shared<FakeLoad>(FakeLoad{&p.world(), doneAtFrame});
    co_await WaitFor(load);
    p.Note("done");
}
Routine InnerWait(RoutineProbe& p, float seconds) {
    // Noted before the wait, so it shows when the nested body begins: in frame 0, inside the outer
    // routine's start.
    p.Note("inner");
    co_await WaitForSeconds(seconds);
}
Routine NestedThenNote(RoutineProbe& p, float seconds) {
    co_await InnerWait(p, seconds);
    p.Note("done");
}
Routine OtherRoutineThenNote(RoutineProbe& p, float seconds) {
    // Unlike a plain co_await on InnerWait, this starts a separate routine with its own id and
    // waits for that id to finish. The inner one runs to its wait inside StartRoutine, hence
    // "inner@0". With 0.2 s it ends in frame 10, and this one goes on in that same frame.
    co_await WaitForRoutine(p.StartRoutine(InnerWait(p, seconds)));
    p.Note("done");
}

struct WaitCase {
    const char* name;
    std::function<Routine(RoutineProbe&)> make;
    // Scales game time only. At 0 the frames still count and realtime waits still run out, but
    // waits in game seconds never do.
    float timeScale;
    Entries expected;  // within 200 frames of 0.02 s
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    // Set before the routine starts, so the whole wait runs under this scale.
    world.time.timeScale = c.timeScale;
    probe.StartRoutine(c.make(probe));
    // 200 frames are twice the latest expected resume, frame 100, so an empty list means the
    // routine really stayed suspended, and a second resume would show as an extra entry.
    for (int i = 0; i < 200; ++i) world.Step(0.02f);
    EXPECT_EQ(journal->entries, c.expected);
}

// The frame is the delay divided by the scaled step: 1 s at 0.02 s gives 50, and at half scale 1 /
// 0.01 gives 100. Zero and NaN seconds, and a condition that already holds, resume in frame 1 and
// not in frame 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineWaits,
    ::testing::Values(
        WaitCase{"Seconds", [](RoutineProbe& p) { return SecondsThenNote(p, 1.0f); }, 1.0f, {"done@50"}},
        WaitCase{"SecondsHalfScale", [](RoutineProbe& p) { return SecondsThenNote(p, 1.0f); }, 0.5f, {"done@100"}},
        WaitCase{"SecondsFrozen", [](RoutineProbe& p) { return SecondsThenNote(p, 0.1f); }, 0.0f, {}},
        WaitCase{"ZeroSecondsIsNextFrame", [](RoutineProbe& p) { return SecondsThenNote(p, 0.0f); }, 1.0f, {"done@1"}},
        WaitCase{"NaNSecondsIsNextFrame",
                 [](RoutineProbe& p) { return SecondsThenNote(p, std::numeric_limits<float>::quiet_NaN()); },
                 1.0f,
                 {"done@1"}},
        WaitCase{"Realtime", [](RoutineProbe& p) { return RealtimeThenNote(p, 0.5f); }, 1.0f, {"done@25"}},
        WaitCase{"RealtimeWhileFrozen", [](RoutineProbe& p) { return RealtimeThenNote(p, 0.5f); }, 0.0f, {"done@25"}},
        WaitCase{"NextFrame", [](RoutineProbe& p) { return NextFrameThenNote(p); }, 1.0f, {"done@1"}},
        WaitCase{"NextFrameWhileFrozen", [](RoutineProbe& p) { return NextFrameThenNote(p); }, 0.0f, {"done@1"}},
        WaitCase{"Until", [](RoutineProbe& p) { return UntilThenNote(p, 3); }, 1.0f, {"done@3"}},
        WaitCase{"UntilAlreadyTrue", [](RoutineProbe& p) { return UntilThenNote(p, 0); }, 1.0f, {"done@1"}},
        WaitCase{"While", [](RoutineProbe& p) { return WhileThenNote(p, 3); }, 1.0f, {"done@3"}},
        WaitCase{"Load", [](RoutineProbe& p) { return LoadThenNote(p, 7); }, 1.0f, {"done@7"}},
        WaitCase{"Nested", [](RoutineProbe& p) { return NestedThenNote(p, 0.1f); }, 1.0f, {"inner@0", "done@5"}},
        WaitCase{"NestedFrozen", [](RoutineProbe& p) { return NestedThenNote(p, 0.1f); }, 0.0f, {"inner@0"}},
        WaitCase{"OtherRoutine",
                 [](RoutineProbe& p) { return OtherRoutineThenNote(p, 0.2f); },
                 1.0f,
                 {"inner@0", "done@10"}}),
    [](const auto& info) { return std::string(info.param.name); });

Routine NoteAroundWaits(RoutineProbe& p) {
    p.Note("a");
    co_await NextFrame();
    p.Note("b");
    co_await WaitForSeconds(0.1f);
    p.Note("c");
}

TEST(Routines, RunAtOnceUpToTheirFirstWaitThenOnAfterUpdate) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    // Moves to frame 1 first, so that "a@1" shows the start using the current frame and not just
    // frame 0.
    world.Step(0.02f);
    const RoutineId id = probe.StartRoutine(NoteAroundWaits(probe));
    EXPECT_EQ(journal->entries, (Entries{"a@1"}));
    auto& scheduler = world.Get<RoutineScheduler>();
    EXPECT_TRUE(scheduler.IsRunning(id));
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    // "b" comes one frame after the start. The 0.1 s wait begins there and takes 5 frames, so "c"
    // falls in frame 2 + 5 = 7.
    EXPECT_EQ(journal->entries, (Entries{"a@1", "b@2", "c@7"}));
    EXPECT_FALSE(scheduler.IsRunning(id));
    EXPECT_EQ(scheduler.RoutineCount(), 0u);
}

Routine NoWaits(RoutineProbe& p) {
    p.Note("ran");
    // With no co_await in the body, this co_return is what makes the function a coroutine at all.
    co_return;
}

TEST(Routines, WithoutWaitsFinishInsideStart) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    const RoutineId id = probe.StartRoutine(NoWaits(probe));
    // A routine that has already finished still gets a real id, unlike a refused start, which
    // returns 0. Asking about such an id later simply gives false.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(journal->entries, (Entries{"ran@0"}));
    EXPECT_FALSE(world.Get<RoutineScheduler>().IsRunning(id));
}

TEST(Routines, DueTogetherResumeInDueOrderThenStartOrder) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    // Captures nothing and takes its data as parameters, which are copied into each coroutine
    // frame. The label is taken by value so that it outlasts the call.
    auto labelled = [](RoutineProbe& p, std::string label, float seconds) -> Routine {
        co_await WaitForSeconds(seconds);
        p.Note(label);
    };
    probe.StartRoutine(labelled(probe, "c", 0.3f));
    probe.StartRoutine(labelled(probe, "a", 0.1f));
    probe.StartRoutine(labelled(probe, "b1", 0.2f));
    probe.StartRoutine(labelled(probe, "b2", 0.2f));
    // One long frame passes all the due times at once. Resuming follows the due time, not the
    // start order, so "c" comes last though it was started first; the tie at 0.2 s falls back to
    // start order.
    world.Step(0.3f);
    EXPECT_EQ(journal->entries, (Entries{"a@1", "b1@1", "b2@1", "c@1"}));
}

TEST(Routines, WaitLoopsNeverHoldUpAFrame) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    int turns = 0;
    probe.StartRoutine(MakeRoutine([&turns]() -> Routine {
        for (;;) {
            ++turns;
            co_await WaitForSeconds(0.0f);
            ++turns;
            co_await WaitUntil([] { return true; });
        }
    }));
    for (int i = 0; i < 4; ++i) world.Step(0.02f);
    // One turn comes from StartRoutine and one from each of the 4 frames. If a wait that is
    // already met went on at once, this endless loop would never give control back.
    EXPECT_EQ(turns, 5);
}

Routine Throws(RoutineProbe& p) {
    // Puts the throw into a later Step, so the exception arises on a resume and not inside
    // StartRoutine.
    co_await NextFrame();
    p.Note("throwing");
    throw std::runtime_error("gear slipped");
}
Routine CatchesNested(RoutineProbe& p) {
    try {
        co_await Throws(p);
    } catch (const std::runtime_error& e) {
        p.Note(std::string("caught ") + e.what());
    }
    // Stands after the handler because C++ does not allow co_await inside a catch block. It also
    // shows that the routine can still wait after a nested one has failed.
    co_await NextFrame();
    p.Note("carried on");
}

TEST(Routines, ExceptionsEndTheRoutineAndAreLoggedOrCaughtByTheAwaitingOne) {
    LogCapture capture;
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    const RoutineId thrower = probe.StartRoutine(Throws(probe));
    probe.StartRoutine(CatchesNested(probe));
    probe.StartRoutine(SecondsThenNote(probe, 0.1f));
    for (int i = 0; i < 6; ++i) world.Step(0.02f);
    // The two "throwing" notes are the routine started directly and the nested one. "done@5" shows
    // that neither exception disturbed an unrelated routine.
    EXPECT_EQ(journal->entries,
              (Entries{"throwing@1", "throwing@1", "caught gear slipped@1", "carried on@2", "done@5"}));
    // One log entry for two throws: the exception that was caught is not logged.
    EXPECT_EQ(capture.Count("gear slipped"), 1u);
    EXPECT_TRUE(capture.Contains("routine on 'probe' ended by an exception: gear slipped"));
    EXPECT_FALSE(world.Get<RoutineScheduler>().IsRunning(thrower));
}

}  // namespace
}  // namespace spn
