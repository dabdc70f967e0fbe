/*
 * Starts routines on a RoutineProbe, ends them in various ways and compares what they noted, with
 * frame numbers, against an exact list. A FrameGuard in a routine's body writes a note when the
 * coroutine frame is destroyed, so the journal shows when a routine was torn down as well as when
 * it last ran. A suspended routine goes at the moment it is stopped, while one that is running
 * keeps its frame up to its next co_await. The scheduler's routine count then shows that nothing
 * was left over. Frame 0 is the time before the first Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/log/Log.hpp"
#include "engine/routine/RoutineScheduler.hpp"
#include "tests/engine/routine/RoutineProbe.hpp"

namespace spn {
namespace {

using test::FrameGuard;
using test::RoutineJournal;
using test::RoutineProbe;
using Entries = std::vector<std::string>;

// Notes every frame until it is ended; the guard notes when its frame goes.
Routine Ticker(RoutineProbe& p, std::string label) {
    // The guard copies the journal pointer and the label into the coroutine frame, so its closing
    // note needs nothing from the probe, which may be gone by then. It is built when the body
    // first runs, so a routine that never started leaves no "frame gone" note.
    FrameGuard guard{p.journal, &p.world(), label};
    for (;;) {
        // The wait is as long as one step of the tests, so each routine notes once per frame: the
        // first Step gives "x@1", the second "x@2".
        co_await WaitForSeconds(0.02f);
        p.Note(label);
    }
}
Routine Outer(RoutineProbe& p) {
    FrameGuard guard{p.journal, &p.world(), "outer"};
    // The inner routine belongs to this co_await, so ending the outer one takes the inner frame
    // down first and then this guard. That is why "inner frame gone" comes before "outer frame
    // gone" in the expected lists.
    co_await Ticker(p, "inner");
}

// One way of ending routines. It runs between the second and the third Step, so a note stamped @2
// after the ticks means the effect came inside the call itself, and one stamped @3 means it waited
// for the next frame.
struct StopCase {
    const char* name;
    // Acts in frame 2, after each routine has ticked once.
    std::function<void(World&, GameObject& object, RoutineProbe& probe, RoutineId first)> act;
    Entries expected;
    size_t left;  // routines still running at the end
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of the struct's bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, EndTheRoutinesAtOnce) {
    const StopCase& c = GetParam();
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    GameObject& parent = world.CreateObject("parent");
    // The probe sits on a child so that a case can deactivate the parent alone and show that this
    // reaches the child's routines.
    GameObject& object = world.CreateObject("object", &parent.transform());
    auto& probe = object.AddComponent<RoutineProbe>(journal);
    // Start order matters: "x" is started first and notes first in each frame, and its id is the
    // one handed to the cases.
    const RoutineId first = probe.StartRoutine(Ticker(probe, "x"));
    probe.StartRoutine(Outer(probe));
    world.Step(0.02f);
    world.Step(0.02f);
    c.act(world, object, probe, first);
    // Three more frames reach frame 5, so a routine that survived shows up as ticks @3, @4 and @5,
    // and one that was ended shows up by their absence.
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    EXPECT_EQ(journal->entries, c.expected);
    EXPECT_EQ(world.Get<RoutineScheduler>().RoutineCount(), c.left);
}

const Entries kBothTickTwice{"x@1", "inner@1", "x@2", "inner@2"};
// Takes the head by value, so the shared kBothTickTwice stays unchanged while the copy grows.
Entries Then(Entries head, const Entries& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStops,
    ::testing::Values(
        StopCase{"ById", [](World&, GameObject&, RoutineProbe& p, RoutineId first) { p.StopRoutine(first); },
                 Then(kBothTickTwice, {"x frame gone@2", "inner@3", "inner@4", "inner@5"}), 1},
        StopCase{"All", [](World&, GameObject&, RoutineProbe& p, RoutineId) { p.StopAllRoutines(); },
                 Then(kBothTickTwice, {"x frame gone@2", "inner frame gone@2", "outer frame gone@2"}), 0},
        StopCase{"ObjectDeactivated", [](World&, GameObject& o, RoutineProbe&, RoutineId) { o.SetActive(false); },
                 Then(kBothTickTwice, {"x frame gone@2", "inner frame gone@2", "outer frame gone@2"}), 0},
        StopCase{"ParentDeactivatedAndBack",
                 [](World&, GameObject& o, RoutineProbe&, RoutineId) {
                     GameObject& parent = o.transform().parent()->gameObject();
                     // Switching the parent off ends the child's routines at once. Switching it
                     // back on does not revive them, so there are no ticks after frame 2 and the
                     // count is 0.
                     parent.SetActive(false);
                     parent.SetActive(true);
                 },
                 Then(kBothTickTwice, {"x frame gone@2", "inner frame gone@2", "outer frame gone@2"}), 0},
        StopCase{"DisabledComponentKeepsThem",
                 [](World&, GameObject&, RoutineProbe& p, RoutineId) { p.SetEnabled(false); },
                 Then(kBothTickTwice, {"x@3", "inner@3", "x@4", "inner@4", "x@5", "inner@5"}), 2},
        StopCase{"DisabledThenObjectDeactivated",
                 [](World&, GameObject& o, RoutineProbe& p, RoutineId) {
                     // Disabling alone leaves routines running, as the case before shows. Here the
                     // component is already disabled when its object goes inactive, and the
                     // routines must end all the same.
                     p.SetEnabled(false);
                     o.SetActive(false);
                 },
                 Then(kBothTickTwice, {"x frame gone@2", "inner frame gone@2", "outer frame gone@2"}), 0},
        // Destruction takes effect at the end of the frame it is asked in.
        StopCase{"ComponentDestroyed", [](World& w, GameObject&, RoutineProbe& p, RoutineId) { w.Destroy(p); },
                 Then(kBothTickTwice, {"x@3", "inner@3", "x frame gone@3", "inner frame gone@3", "outer frame gone@3"}),
                 0},
        StopCase{"ObjectDestroyed", [](World& w, GameObject& o, RoutineProbe&, RoutineId) { w.Destroy(o); },
                 Then(kBothTickTwice, {"x@3", "inner@3", "x frame gone@3", "inner frame gone@3", "outer frame gone@3"}),
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, CannotStartOnAnInactiveObject) {
    LogCapture capture;
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    GameObject& object = world.CreateObject("shelf");
    auto& probe = object.AddComponent<RoutineProbe>(journal);
    object.SetActive(false);
    // An id of 0 means that no routine was started. The body was not entered either, or its guard
    // would have left a note in the journal.
    EXPECT_EQ(probe.StartRoutine(Ticker(probe, "x")), 0u);
    EXPECT_TRUE(capture.Contains("StartRoutine on 'shelf': the object is inactive"));
    EXPECT_TRUE(journal->entries.empty());  // never ran
}

// Stops every routine of its component (itself included), starts a fresh one, and goes on
// to its next wait, where it ends.
Routine StopsAllAndRestarts(RoutineProbe& p) {
    FrameGuard guard{p.journal, &p.world(), "restarter"};
    co_await NextFrame();
    p.Note("stopping");
    // "old" is suspended and loses its frame here, before the call returns. This routine is
    // running, so it is only marked and carries on to its next co_await.
    p.StopAllRoutines();
    // Started after the stop, so the stop does not cover it. It runs to its first wait inside this
    // call and first notes in frame 2.
    p.StartRoutine(Ticker(p, "fresh"));
    p.Note("before wait");
    co_await NextFrame();
    p.Note("never");
}

TEST(Routines, RoutineThatStopsItselfAndStartsAnotherEndsAtItsNextWait) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    probe.StartRoutine(Ticker(probe, "old"));
    probe.StartRoutine(StopsAllAndRestarts(probe));
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    EXPECT_EQ(journal->entries, (Entries{"old@1", "stopping@1", "old frame gone@1", "before wait@1",
                                         "restarter frame gone@1", "fresh@2", "fresh@3"}));
    // Only "fresh" is left, as the restarter ended at its second wait.
    EXPECT_EQ(world.Get<RoutineScheduler>().RoutineCount(), 1u);
}

// Takes a pointer because the id is not known until StartRoutine has returned, which is after this
// coroutine was created.
Routine StopsByIdMidway(RoutineProbe& p, const RoutineId* self) {
    FrameGuard guard{p.journal, &p.world(), "self"};
    // This wait has to come before *self is read: the part above it runs inside StartRoutine,
    // while the caller's id is still 0.
    co_await NextFrame();
    p.StopRoutine(*self);
    co_await Ticker(p, "nested");  // asked to stop: the nested routine never starts
    p.Note("never");
}

TEST(Routines, RoutineStoppedByItsOwnIdGoesNoFurther) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    RoutineId id = 0;
    id = probe.StartRoutine(StopsByIdMidway(probe, &id));
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    EXPECT_EQ(journal->entries, (Entries{"self frame gone@1"}));
}

// Deactivates its own object mid-way: it finishes its step and ends at the wait.
Routine DeactivatesOwnObject(RoutineProbe& p) {
    FrameGuard guard{p.journal, &p.world(), "self"};
    co_await NextFrame();
    p.gameObject().SetActive(false);
    p.Note("still in step");
    co_await NextFrame();
    p.Note("never");
}

// Replaces the scene mid-way, destroying its own component at once; it must touch nothing of
// it afterwards, and its frame goes only after it has reached its wait.
Routine UnloadsOwnScene(RoutineProbe& p, std::shared_ptr<RoutineJournal> journal) {
    // The guard uses the journal passed by value, and the world reference is fetched before the
    // unload, because p must not be touched after it.
    FrameGuard guard{journal, &p.world(), "self"};
    World& world = p.world();
    co_await NextFrame();
    // Destroys p before it returns. The next line therefore writes to the journal directly, which
    // is why "unloaded" has no frame number in the expected list.
    world.UnloadScene(p.gameObject().sceneId());
    journal->entries.push_back("unloaded");
    co_await NextFrame();
    journal->entries.push_back("never");
}

TEST(Routines, RoutineThatEndsItsOwnObjectEndsAtItsNextWait) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& a = world.CreateObject("a").AddComponent<RoutineProbe>(journal);
    a.StartRoutine(DeactivatesOwnObject(a));
    auto& b = world.CreateObject("b").AddComponent<RoutineProbe>(journal);
    b.StartRoutine(UnloadsOwnScene(b, journal));
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    // Both routines resume in frame 1 in start order, and each guard notes after its routine's
    // last step. From the first Step on b is destroyed, so only the journal and the scheduler are
    // read.
    EXPECT_EQ(journal->entries, (Entries{"still in step@1", "self frame gone@1", "unloaded", "self frame gone@1"}));
    EXPECT_EQ(world.Get<RoutineScheduler>().RoutineCount(), 0u);
}

TEST(Routines, ConditionThatThrowsEndsItsRoutine) {
    LogCapture capture;
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    // A coroutine lambda's captures live in the lambda object and not in the coroutine frame, so
    // that object has to last as long as the routine can resume. Here it is handed to MakeRoutine
    // instead of being called on the spot.
    probe.StartRoutine(MakeRoutine([&probe]() -> Routine {
        FrameGuard guard{probe.journal, &probe.world(), "waiter"};
        // The condition is first asked in frame 1. Its exception ends this routine and goes to the
        // log with its text, and does not escape from Step.
        co_await WaitUntil([]() -> bool { throw std::runtime_error("sensor broke"); });
        probe.Note("never");
    }));
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    EXPECT_EQ(journal->entries, (Entries{"waiter frame gone@1"}));
    EXPECT_TRUE(capture.Contains("ended by an exception: sensor broke"));
}

Routine CountAfter(float seconds, int* count) {
    co_await WaitForSeconds(seconds);
    ++*count;
}

// Stopped routines leave their heap entries behind until so many pile up that the heap is
// compacted; the waits still pending must all survive that.
TEST(Routines, ManyStoppedWaitsAreShedAndTheRestStillResume) {
    auto journal = std::make_shared<RoutineJournal>();
    World world;
    auto& probe = world.CreateObject("probe").AddComponent<RoutineProbe>(journal);
    int resumed = 0;
    std::vector<RoutineId> ids;
    // Delays run from 0.02 s to 0.14 s in seven steps, so live and stopped waits are mixed
    // throughout the heap.
    for (int i = 0; i < 3000; ++i)
        ids.push_back(probe.StartRoutine(CountAfter(0.02f * static_cast<float>(1 + i % 7), &resumed)));
    // Keeps every sixth routine: 500 of 3000 stay and 2500 are stopped. As 6 and 7 share no
    // factor, the survivors still cover all seven delays.
    for (size_t i = 0; i < ids.size(); ++i)
        if (i % 6 != 0) probe.StopRoutine(ids[i]);
    for (int i = 0; i < 3000; ++i) probe.StartRoutine(CountAfter(0.05f, &resumed));
    // Ten frames make 0.2 s, more than the longest delay of 0.14 s, so every pending wait falls
    // due.
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    // The exact sum catches both faults: a lost wait would make it smaller, a stopped routine that
    // still resumed would make it larger.
    EXPECT_EQ(resumed, 500 + 3000);
    EXPECT_EQ(world.Get<RoutineScheduler>().RoutineCount(), 0u);
}

}  // namespace
}  // namespace spn
