/*
 * Checks CallbackList, an ordered list of callbacks in which Add and Remove return a new list and
 * leave the old one as it was. Targets append their names to the shared g_calls, which tests clear
 * right before an Invoke and then compare with the expected calls. A table of cases covers order,
 * repeats and equality of entries. Further tests change the list or destroy targets while it is
 * being walked, and a long random run compares many related lists with plain vectors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/callbacks/CallbackList.hpp"
#include "engine/core/World.hpp"

namespace spn {
namespace {

using Calls = std::vector<std::string>;
// Shared by the targets and free functions, whose callbacks take no arguments that could carry a
// recorder. Whatever ran earlier stays in it, so clear it before an Invoke whose calls are
// compared.
Calls g_calls;

struct Target {
    std::string name;
    void Tick() { g_calls.push_back(name); }
    void Other() { g_calls.push_back(name + ".other"); }
    void Peek() const { g_calls.push_back(name + ".peek"); }
};
// Adds nothing of its own, so a callback made from a DerivedTarget pointer and &Target::Tick has
// to go through the base class.
struct DerivedTarget : Target {};

void FreeTick() { g_calls.push_back("free"); }
void OtherFreeTick() { g_calls.push_back("other free"); }

using List = CallbackList<>;

// Everything a case may name; built afresh for each case.
struct Targets {
    // Lists store pointers to these members, so a Targets object has to outlive the list built
    // from it.
    Target a{"a"}, b{"b"}, c{"c"};
    DerivedTarget d;
    Callback<> lambda{[] { g_calls.push_back("lambda"); }};
    Callback<> twin{[] { g_calls.push_back("lambda"); }};  // same code, another identity
    Targets() { d.name = "d"; }
};

struct ListCase {
    const char* name;
    // Builds the list inside the test, because the table is set up before there are targets to
    // point to.
    std::function<List(Targets&)> build;
    Calls expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CallbackLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(CallbackLists, CallTheEntriesLeftInOrder) {
    Targets t;
    const List list = GetParam().build(t);
    g_calls.clear();
    list.Invoke();
    EXPECT_EQ(g_calls, GetParam().expected);
    // Each callback of the table pushes exactly one string, so the number of expected calls is
    // also the expected size.
    EXPECT_EQ(list.size(), GetParam().expected.size());
}

// The last argument turns the case names into test names, which GoogleTest requires to be unique
// and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallbackLists,
    ::testing::Values(
        ListCase{"Empty", [](Targets&) { return List(); }, {}},
        ListCase{"AddKeepsOrderAndRepeats",
                 [](Targets& t) {
                     return List().Add(&t.a, &Target::Tick).Add(&t.b, &Target::Tick).Add(&t.a, &Target::Tick);
                 },
                 {"a", "b", "a"}},
        ListCase{"RemoveDropsTheLastEqual",
                 [](Targets& t) {
                     // From a, b, a, c the later a goes and a, b, c is left. Removing the first
                     // one instead would leave b, a, c.
                     return List()
                         .Add(&t.a, &Target::Tick)
                         .Add(&t.b, &Target::Tick)
                         .Add(&t.a, &Target::Tick)
                         .Add(&t.c, &Target::Tick)
                         .Remove(&t.a, &Target::Tick);
                 },
                 {"a", "b", "c"}},
        ListCase{"RemoveOneOfTwoRegistrations",
                 [](Targets& t) {
                     return List().Add(&t.a, &Target::Tick).Add(&t.a, &Target::Tick).Remove(&t.a, &Target::Tick);
                 },
                 {"a"}},
        ListCase{"RemoveAbsentLeavesIt",
                 [](Targets& t) { return List().Add(&t.a, &Target::Tick).Remove(&t.b, &Target::Tick); },
                 {"a"}},
        ListCase{"RemoveFromEmpty", [](Targets& t) { return List().Remove(&t.a, &Target::Tick); }, {}},
        ListCase{"RemoveTheOnlyEntry",
                 [](Targets& t) { return List().Add(&t.a, &Target::Tick).Remove(&t.a, &Target::Tick); },
                 {}},
        ListCase{"SameTargetOtherMethodIsAnotherEntry",
                 [](Targets& t) {
                     // Entries are equal only when both target and method match, so removing Tick
                     // leaves the entry for Other on the same target.
                     return List().Add(&t.a, &Target::Tick).Add(&t.a, &Target::Other).Remove(&t.a, &Target::Tick);
                 },
                 {"a.other"}},
        ListCase{"ConstMethod",
                 [](Targets& t) {
                     return List().Add(&t.a, &Target::Peek).Add(&t.b, &Target::Peek).Remove(&t.a, &Target::Peek);
                 },
                 {"b.peek"}},
        ListCase{"InheritedMethodThroughEitherType",
                 [](Targets& t) {
                     // Added through a DerivedTarget pointer and removed through a Target pointer
                     // to the same object. The two have to compare equal, or d would stay on the
                     // list.
                     return List()
                         .Add(&t.d, &Target::Tick)
                         .Add(&t.a, &Target::Tick)
                         .Remove(static_cast<Target*>(&t.d), &Target::Tick);
                 },
                 {"a"}},
        ListCase{"FreeFunctions",
                 [](Targets&) { return List().Add(&FreeTick).Add(&OtherFreeTick).Add(&FreeTick).Remove(&FreeTick); },
                 {"free", "other free"}},
        ListCase{"LambdaRemovedOnlyByItsOwnIdentity",
                 [](Targets& t) {
                     // A copy keeps the identity of the callback it was made from. From lambda,
                     // twin, lambda, removing the copy drops the last lambda and removing twin
                     // drops the middle one, which leaves a single entry.
                     const Callback<> copy = t.lambda;
                     return List().Add(t.lambda).Add(t.twin).Add(t.lambda).Remove(copy).Remove(t.twin);
                 },
                 {"lambda"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A list owner whose entries change the list while it runs.
struct Manager {
    List ticks;
};
// Its methods replace manager->ticks while that same list is being invoked, so the running Invoke
// has to hold on to the entries it started with.
struct Registrar {
    Manager* manager;
    Target* late;
    void AddLate() { manager->ticks = manager->ticks.Add(late, &Target::Tick); }
    void RemoveLate() { manager->ticks = manager->ticks.Remove(late, &Target::Tick); }
    void RemoveSelf() { manager->ticks = manager->ticks.Remove(this, &Registrar::RemoveSelf); }
};

TEST(CallbackList, ChangesDuringInvokeTakeEffectFromTheNextInvoke) {
    Manager m;
    Target late{"late"}, a{"a"};
    Registrar r{&m, &late};
    m.ticks = m.ticks.Add(&r, &Registrar::AddLate).Add(&a, &Target::Tick);
    g_calls.clear();
    m.ticks.Invoke();
    EXPECT_EQ(g_calls, (Calls{"a"}));  // "late" joined during the call: not called by it
    g_calls.clear();
    // RemoveLate runs first and takes late off the list before its turn, yet this walk still calls
    // it. Removal from a list differs here from destruction of a component, which is skipped at
    // once, as a later test shows.
    m.ticks = List().Add(&r, &Registrar::RemoveLate).Add(&late, &Target::Tick).Add(&a, &Target::Tick);
    m.ticks.Invoke();
    EXPECT_EQ(g_calls, (Calls{"late", "a"}));  // removed during the call: still called by it
    g_calls.clear();
    m.ticks.Invoke();
    EXPECT_EQ(g_calls, (Calls{"a"}));
}

TEST(CallbackList, EntryThatRemovesItselfRunsOnce) {
    Manager m;
    // No late target is needed, since only RemoveSelf is used.
    Registrar r{&m, nullptr};
    Target a{"a"};
    m.ticks = m.ticks.Add(&r, &Registrar::RemoveSelf).Add(&a, &Target::Tick);
    m.ticks.Invoke();
    EXPECT_EQ(m.ticks.size(), 1u);
    EXPECT_FALSE(m.ticks.Contains(Callback<>(&r, &Registrar::RemoveSelf)));
}

TEST(CallbackList, ValuesAreImmutable) {
    Target a{"a"}, b{"b"};
    const List one = List().Add(&a, &Target::Tick);
    const List two = one.Add(&b, &Target::Tick);
    const List back = two.Remove(&b, &Target::Tick);
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(two.size(), 2u);
    // Lists compare by their entries and not by how they were made: removing b again, removing
    // something absent, and building from a vector all give equal lists.
    EXPECT_EQ(back, one);
    EXPECT_EQ(one.Remove(&b, &Target::Tick), one);
    EXPECT_EQ(List(std::vector<Callback<>>{{&a, &Target::Tick}, {&b, &Target::Tick}}), two);
}

TEST(CallbackList, PassesArgumentsToEveryEntry) {
    std::vector<std::string> seen;
    // Two listeners with the same code are two entries, since their addresses differ, and both
    // receive the arguments.
    struct Listener {
        std::vector<std::string>* seen;
        void On(int n, const std::string& s) { seen->push_back(s + std::to_string(n)); }
    } x{&seen}, y{&seen};
    CallbackList<int, const std::string&> list;
    list = list.Add(&x, &Listener::On).Add(&y, &Listener::On);
    list.Invoke(3, "gear");
    EXPECT_EQ(seen, (std::vector<std::string>{"gear3", "gear3"}));
}

class TickingComponent : public Component {
public:
    void Tick() { g_calls.push_back(name()); }
};

// A list that outlives the components on it (their object went with a scene load).
TEST(CallbackList, SkipsComponentsThatWereDestroyed) {
    World world;
    auto& kept = world.CreateObject("kept").AddComponent<TickingComponent>();
    auto& gone = world.CreateObject("gone").AddComponent<TickingComponent>();
    const List list = List().Add(&gone, &TickingComponent::Tick).Add(&kept, &TickingComponent::Tick);
    // The step carries out the pending destruction before the list is invoked. The destroyed
    // component comes first on the list, so skipping it must not end the walk.
    world.Destroy(gone.gameObject());
    world.Step(0.02f);
    g_calls.clear();
    list.Invoke();
    EXPECT_EQ(g_calls, (Calls{"kept"}));
}

// A target that goes while a list is walked, by an earlier entry, is skipped from then on, in
// the same walk and the next; also on a list over two worlds' components. A list that outlives
// its world calls none of that world's components.
TEST(CallbackList, SkipsTargetsThatGoDuringTheWalk) {
    for (const bool twoWorlds : {false, true}) {
        World world, other;
        auto& first = world.CreateObject("first").AddComponent<TickingComponent>();
        auto& victim = world.CreateObject("victim").AddComponent<TickingComponent>();
        auto& kept = (twoWorlds ? other : world).CreateObject("kept").AddComponent<TickingComponent>();
        // Makes the killer act once. In the second walk it returns without logging, so neither its
        // name nor a second use of the destroyed victim occurs.
        bool destroy = true;
        const Callback<> killer([&] {
            if (!destroy) return;
            destroy = false;
            g_calls.push_back("killer");
            world.Destroy(victim.gameObject());
            // Destroys the victim right now, in the middle of the walk, and not at a later point
            // of the frame.
            world.DestroyPendingNow();
        });
        const List list = List()
                              .Add(&first, &TickingComponent::Tick)
                              .Add(killer)
                              .Add(&victim, &TickingComponent::Tick)
                              .Add(&kept, &TickingComponent::Tick);
        g_calls.clear();
        list.Invoke();
        EXPECT_EQ(g_calls, (Calls{"first", "killer", "kept"})) << "two worlds " << twoWorlds;
        g_calls.clear();
        list.Invoke();
        EXPECT_EQ(g_calls, (Calls{"first", "kept"})) << "two worlds " << twoWorlds;
    }
    List outlived;
    {
        // The world ends with this block while the list lives on. The free function belongs to no
        // world and is still called.
        World world;
        auto& gone = world.CreateObject("gone").AddComponent<TickingComponent>();
        outlived = List().Add(&gone, &TickingComponent::Tick).Add(&FreeTick);
    }
    g_calls.clear();
    outlived.Invoke();
    EXPECT_EQ(g_calls, (Calls{"free"}));
}

// Lists made from one another share their entries: whatever is added to or removed from
// which of them, in whatever order, each keeps exactly what it was made with. A plain vector
// per list is the model.
TEST(CallbackList, EveryListKeepsItsEntriesThroughAnyHistory) {
    // Few targets, so that repeats are common and many removals find something. The vector must
    // not grow later, because the lists hold pointers into it.
    std::vector<Target> targets(6);
    for (size_t i = 0; i < targets.size(); ++i) targets[i].name = std::to_string(i);
    std::vector<std::pair<List, Calls>> lists{{List(), {}}};
    // A fixed seed makes each run go through the same history, so a failing step can be
    // reproduced.
    uint64_t seed = 7;
    const auto next = [&](uint64_t n) {
        // A linear congruential generator in which overflow wraps as unsigned arithmetic. The
        // shift uses the high bits, since the low ones repeat after short periods.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 33) % n;
    };
    for (int step = 0; step < 5000; ++step) {
        // Mostly the newest list, as owners use them; now and then an older one.
        const size_t from = next(8) == 0 ? next(lists.size()) : lists.size() - 1;
        // Copies of the chosen pair, not references: the original must stay unchanged to be
        // checked later, and adding to or erasing from lists would invalidate references.
        auto [list, model] = lists[from];
        Target& t = targets[next(targets.size())];
        if (next(2) == 0) {
            list = list.Add(&t, &Target::Tick);
            model.push_back(t.name);
        } else {
            list = list.Remove(&t, &Target::Tick);
            // Searches from the back to match Remove, which drops the last equal entry. A reverse
            // iterator's base() lies one past its element, hence the step by one: in {1, 2, 1} the
            // match is index 2, and next(last).base() points to index 2 as well.
            if (const auto last = std::find(model.rbegin(), model.rend(), t.name); last != model.rend())
                model.erase(std::next(last).base());
        }
        lists.emplace_back(list, model);
        // Keeps the 40 newest lists. Dropping old ones also tests that shared entries survive when
        // one of their lists goes away.
        if (lists.size() > 40) lists.erase(lists.begin());
        // Checks the whole set after each step and not just the new list, so a change that leaks
        // into a related list is caught at the step that caused it.
        for (const auto& [l, m] : lists) {
            g_calls.clear();
            l.Invoke();
            ASSERT_EQ(g_calls, m) << "step " << step;
            ASSERT_EQ(l.size(), m.size());
        }
    }
}

class Ticked : public Component {
public:
    virtual void TickUpdate() = 0;
};
class TickedFinal final : public Ticked {
public:
    void TickUpdate() override { g_calls.push_back(name()); }
};

// A tick named where its class is known is the same entry as one through a member pointer.
TEST(CallbackList, ANamedTickIsTheMemberPointersTick) {
    World world;
    auto& a = world.CreateObject("a").AddComponent<TickedFinal>();
    auto& b = world.CreateObject("b").AddComponent<TickedFinal>();
    // The method is a template argument and supplies the identity of the entry, while the lambda
    // makes the call on the known final class.
    const auto named = [](TickedFinal* t) {
        return Callback<>::Of<&TickedFinal::TickUpdate>(t, [](TickedFinal& x) { x.TickUpdate(); });
    };
    EXPECT_EQ(named(&a), Callback<>(&a, &TickedFinal::TickUpdate));
    // The same entry again when named through the abstract base and its virtual method, so a
    // caller may add in one form and remove in another.
    EXPECT_EQ(named(&a), Callback<>(static_cast<Ticked*>(&a), &Ticked::TickUpdate));
    EXPECT_FALSE(named(&a) == named(&b));
    // Adds a, b and a in two forms, then removes b through the base's member pointer, which leaves
    // a twice. Once a is destroyed both entries are skipped.
    const List list =
        List().Add(named(&a)).Add(named(&b)).Add(&a, &TickedFinal::TickUpdate).Remove(&b, &Ticked::TickUpdate);
    g_calls.clear();
    list.Invoke();
    EXPECT_EQ(g_calls, (Calls{"a", "a"}));
    world.Destroy(a.gameObject());
    world.Step(0.02f);
    g_calls.clear();
    list.Invoke();
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace spn
