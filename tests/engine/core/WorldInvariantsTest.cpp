/*
 * Breaks the bookkeeping of a small running world one piece at a time and expects
 * World::CheckInvariants to name the damage. Each case starts from a fresh Scene with an empty
 * report, applies its fault through WorldInvariantsAccess, looks for a phrase in the new report,
 * then runs the mend it was handed and expects an empty report again. A separate death test leaves
 * the fault in place for World::Step to find, in builds that define SPN_CHECK_INVARIANTS.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/routine/RoutineScheduler.hpp"
#include "engine/routine/RoutineWaits.hpp"

namespace spn {

// Reaches into the bookkeeping the checks watch, to break it the way a fault would.
struct WorldInvariantsAccess {
    static std::vector<Transform*>& Roots(World& w) { return w.roots_; }
    static size_t& IndexOf(World&, GameObject& go) { return go.worldIndex_; }
    // Index 1 picks the Update hook here and in UpdateHoles; the two must agree, or the list and
    // its hole count would describe different hooks.
    static std::vector<Component*>& UpdateList(World& w) { return w.hookLists_[1]; }
    static size_t& UpdateHoles(World& w) { return w.hookHoles_[1]; }
    static std::vector<uint32_t>& FreeRoutines(RoutineScheduler& s) { return s.freeRoutines_; }
    static size_t& LiveRoutines(RoutineScheduler& s) { return s.liveRoutines_; }
};

namespace {

using Access = WorldInvariantsAccess;

class Ticking final : public Component {
public:
    void Update() override {}
};

// A Step of 0.02 s cannot finish a wait of 1e6 s, so a routine started with this stays live until
// something stops it.
Routine WaitLong() { co_await WaitForSeconds(1e6f); }

// A small world with a bit of everything: a tree, components on and off, routines.
struct Scene {
    // Must stay the first member: the references below are initialised from it, in declaration
    // order.
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& child = world.CreateObject("Child", &root.transform());
    GameObject& other = world.CreateObject("Other");
    Ticking& a = child.AddComponent<Ticking>();
    Ticking& b = other.AddComponent<Ticking>();

    Scene() {
        other.AddComponent<Ticking>().SetEnabled(false);
        world.CreateObject("Hidden", &other.transform()).SetActive(false);
        a.StartRoutine(WaitLong());
        b.StartRoutine(WaitLong());
        b.StopAllRoutines();  // leaves a free slot
        world.Step(0.02f);
    }
};

// Looks for a substring in any message, since one fault may be reported several times and the
// cases quote only part of some messages.
bool Mentions(const std::vector<std::string>& broken, const std::string& text) {
    return std::any_of(broken.begin(), broken.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

// Each fault is made, named by the checks, and mended again so the world can be torn down.
TEST(WorldInvariants, NameWhatIsBroken) {
    struct Case {
        const char* name;
        // The mend holds references into the Scene it was made from, so it has to run while that
        // Scene is alive.
        std::function<std::function<void()>(Scene&)> breakIt;  // returns the mend
        const char* mentioned;
    };
    const Case cases[] = {
        {"a root the world does not list",
         [](Scene& s) {
             auto& roots = Access::Roots(s.world);
             const auto at = std::find(roots.begin(), roots.end(), &s.other.transform());
             // Taken before the erase, which invalidates the iterator; the mend needs the position
             // to restore the old order of roots.
             const auto index = at - roots.begin();
             roots.erase(at);
             return [&roots, &s, index] { roots.insert(roots.begin() + index, &s.other.transform()); };
         },
         "object 'Other' is listed 0 times among roots and children"},
        {"an object listed as a root and as a child",
         [](Scene& s) {
             Access::Roots(s.world).push_back(&s.child.transform());
             return [&s] { Access::Roots(s.world).pop_back(); };
         },
         "object 'Child' is listed under the roots but its parent says otherwise"},
        {"an object indexed at the wrong place",
         [](Scene& s) {
             // Both indices remain valid numbers, so the fault shows only when an object's index
             // is compared with the place it is found at.
             std::swap(Access::IndexOf(s.world, s.root), Access::IndexOf(s.world, s.other));
             return [&s] { std::swap(Access::IndexOf(s.world, s.root), Access::IndexOf(s.world, s.other)); };
         },
         "object 'Root' at 0 is not indexed there"},
        {"two components in each other's update slot",
         [](Scene& s) {
             auto& list = Access::UpdateList(s.world);
             std::swap(list.front(), list.back());
             return [&list] { std::swap(list.front(), list.back()); };
         },
         "names update slot 0, which holds something else"},
        {"a component left in the update list twice, as a destroyed one would be",
         [](Scene& s) {
             auto& list = Access::UpdateList(s.world);
             // Repeats an entry without adding a component: three entries now stand against the
             // two enabled Ticking components that name a slot.
             list.push_back(list.front());
             return [&list] { list.pop_back(); };
         },
         "the update list holds 3 components but 2 components name a slot in it"},
        {"holes in the update list miscounted",
         [](Scene& s) {
             ++Access::UpdateHoles(s.world);
             return [&s] { --Access::UpdateHoles(s.world); };
         },
         "the update list counts 2 holes but has 1"},
        {"a live routine listed free",
         [](Scene& s) {
             auto& free = Access::FreeRoutines(s.world.Get<RoutineScheduler>());
             // The scene started two routines and stopped one, so of slots 0 and 1 the one that is
             // not at the front of the free list is live. With 1 in front this pushes 0, with 0 in
             // front it pushes 1.
             free.push_back(free.front() == 0 ? 1 : 0);
             return [&free] { free.pop_back(); };
         },
         "is listed free but live"},
        {"routines miscounted",
         [](Scene& s) {
             ++Access::LiveRoutines(s.world.Get<RoutineScheduler>());
             return [&s] { --Access::LiveRoutines(s.world.Get<RoutineScheduler>()); };
         },
         "1 routines are live but 2 are counted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        ASSERT_EQ(s.world.CheckInvariants(), std::vector<std::string>{});
        const std::function<void()> mend = c.breakIt(s);
        const std::vector<std::string> broken = s.world.CheckInvariants();
        // An EXPECT, not an ASSERT: a missing message must not leave the test before mend() has
        // run, or the Scene would be torn down broken.
        EXPECT_TRUE(Mentions(broken, c.mentioned)) << ::testing::PrintToString(broken);
        mend();
        EXPECT_EQ(s.world.CheckInvariants(), std::vector<std::string>{});
    }
}

// The Scene constructor already took frame 1, so the Step in here ends frame 2, as the message
// says. EXPECT_DEATH runs its block in a child process, so the swap does not touch this process's
// Scene and no mend is needed.
TEST(WorldInvariantsDeathTest, ABrokenWorldStopsTheTestBuildAfterTheFrame) {
#ifdef SPN_CHECK_INVARIANTS
    Scene s;
    EXPECT_DEATH(
        {
            std::swap(Access::IndexOf(s.world, s.root), Access::IndexOf(s.world, s.other));
            s.world.Step(0.02f);
        },
        "world invariants broken after frame 2:\n  object 'Root' at 0 is not indexed there");
#else
    GTEST_SKIP() << "built without SPN_CHECK_INVARIANTS";
#endif
}

}  // namespace
}  // namespace spn
