/*
 * Builds small worlds, steps them by chosen frame times and checks which component hooks run, and
 * in what order. Probes append "label.Hook" strings to a shared Journal, and every test but the
 * fixed-step count compares that whole list, so an extra, missing or misplaced call fails it.
 * Probes hold the journal by reference and report even while the world is torn down, so the
 * journal has to be declared before the world. Where setup or a warm-up frame makes calls of its
 * own, a test clears or trims the journal before the part it checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"

namespace spn {
namespace {

// Records every lifecycle call of every probe into one shared journal, so a test can
// compare the order across objects.
struct Journal {
    std::vector<std::string> calls;
    void Add(const std::string& who, const char* what) { calls.push_back(who + "." + what); }
};

class Probe : public Component {
public:
    // The journal is kept by reference and the label is the component's own copy, so probes on
    // different objects can share one list and still be told apart.
    Probe(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Awake() override { journal_.Add(label_, "Awake"); }
    void OnEnable() override { journal_.Add(label_, "OnEnable"); }
    void OnDisable() override { journal_.Add(label_, "OnDisable"); }
    void Start() override { journal_.Add(label_, "Start"); }
    void FixedUpdate() override { journal_.Add(label_, "FixedUpdate"); }
    void Update() override { journal_.Add(label_, "Update"); }
    void LateUpdate() override { journal_.Add(label_, "LateUpdate"); }
    void OnDestroy() override { journal_.Add(label_, "OnDestroy"); }

private:
    Journal& journal_;
    std::string label_;
};

using Calls = std::vector<std::string>;

TEST(Lifecycle, SuspendedActivationRunsEveryAwakeBeforeAnyStart) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    // Without this, adding the probe to a would wake it at once, before b exists. Suspended, both
    // objects are complete before the first hook runs.
    world.SuspendActivation();
    GameObject& a = world.CreateObject("a");
    a.AddComponent<Probe>(j, "a");
    GameObject& b = world.CreateObject("b", &a.transform());
    b.AddComponent<Probe>(j, "b");
    EXPECT_TRUE(j.calls.empty());
    world.ResumeActivation();
    // Each component gets its Awake and OnEnable as a pair, parent before child. Start is not part
    // of activation: it waits for the next Step.
    EXPECT_EQ(j.calls, (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    j.calls.clear();
    world.Step(0.02f);
    // 0.02 s of scaled time is exactly one fixed step, so each probe has one FixedUpdate. Every
    // Start comes before it, and each pass covers all components before the next pass begins.
    EXPECT_EQ(j.calls, (Calls{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                              "a.LateUpdate", "b.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivatedAndDisableEnablePairs) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    GameObject& parent = world.CreateObject("parent");
    // Switched off before the child exists, so the probe added below never sees an active
    // hierarchy and has no Awake yet.
    parent.SetActive(false);
    GameObject& child = world.CreateObject("child", &parent.transform());
    auto& probe = child.AddComponent<Probe>(j, "c");
    world.Step(0.0f);
    EXPECT_TRUE(j.calls.empty()) << "nothing runs under an inactive parent";

    parent.SetActive(true);
    world.Step(0.01f);  // below one fixed step
    // The whole first life of the probe lands here, Awake included, although it was added a frame
    // earlier. FixedUpdate is missing because 0.01 s does not fill a fixed step.
    EXPECT_EQ(j.calls, (Calls{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
    j.calls.clear();

    probe.SetEnabled(false);
    child.SetActive(false);  // already off: no second OnDisable
    probe.SetEnabled(true);  // object inactive: stays off
    child.SetActive(true);
    // Four switches give two calls. A component is on only when both its own flag and its object's
    // activity are on, and hooks follow changes of that combination: the first switch turns it
    // off, the last turns it on. Awake and Start do not come again.
    EXPECT_EQ(j.calls, (Calls{"c.OnDisable", "c.OnEnable"}));
    EXPECT_TRUE(probe.isActiveAndEnabled());
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesReferences) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    GameObject& go = world.CreateObject("doomed");
    // The probe sits on a child of the object destroyed, so its hooks show that destruction
    // reaches down the hierarchy.
    world.CreateObject("kid", &go.transform()).AddComponent<Probe>(j, "kid");
    Ref<GameObject> ref(&go);
    Ref<Probe> kidProbe(world.FindByPath("doomed/kid")->GetComponent<Probe>());
    world.Step(0.0f);
    j.calls.clear();

    // Only marks the object. It takes part in the whole next frame and goes at that frame's end.
    world.Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    world.Step(0.0f);
    // The doomed probe still gets its Update and LateUpdate, then OnDisable before OnDestroy. A
    // zero-length frame has no FixedUpdate.
    EXPECT_EQ(j.calls, (Calls{"kid.Update", "kid.LateUpdate", "kid.OnDisable", "kid.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(kidProbe);
    EXPECT_EQ(world.Find("doomed"), nullptr);
}

TEST(Lifecycle, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
    struct Case {
        float timeScale;
        float frame;
        int frames;
        int fixedSteps;
    };
    // Steps are 0.02 s of scaled time, and a remainder carries over: ten frames of 0.01 s give 0.1
    // s, so 5 steps. At scale 0.5 a 0.04 s frame counts as 0.02 s, one step each. A 1 s frame is
    // cut to 0.333 s, which holds 16 whole steps.
    const Case cases[] = {{1.0f, 0.02f, 5, 5}, {1.0f, 0.01f, 10, 5}, {0.5f, 0.04f, 5, 5},
                          {0.0f, 0.1f, 10, 0}, {1.0f, 1.0f, 1, 16}};  // a long frame is capped at 1/3 s
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " frame " << c.frame);
        World world;
        int fixed = 0;
        struct Counter : Component {
            int* count;
            explicit Counter(int* c) : count(c) {}
            void FixedUpdate() override { ++*count; }
        };
        world.CreateObject("c").AddComponent<Counter>(&fixed);
        world.time.timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) world.Step(c.frame);
        EXPECT_EQ(fixed, c.fixedSteps);
        // Unscaled time ignores both the scale and the cap: the 1 s frame adds a full second, and
        // the frames at scale 0 still add up to 1 s.
        EXPECT_NEAR(world.time.unscaledTime, c.frame * c.frames, 1e-5);
        EXPECT_EQ(world.time.frameCount, c.frames);
    }
}

TEST(Lifecycle, ComponentsAddedOrDisabledDuringUpdateAreSafe) {
    Journal j;  // outlives the world, whose teardown still reports
    World world;
    struct Spawner : Component {
        Journal* j;
        Component* victim = nullptr;
        explicit Spawner(Journal* journal) : j(journal) {}
        void Update() override {
            // The victim was added after the spawner, so its turn in this Update pass has not come
            // yet. Switching it off here must cost it that turn.
            if (victim) victim->SetEnabled(false);
            gameObject().AddComponent<Probe>(*j, "late");
            // Keeps the spawner to a single run; otherwise the second frame would add another
            // probe.
            SetEnabled(false);
        }
    };
    GameObject& go = world.CreateObject("go");
    auto& spawner = go.AddComponent<Spawner>(&j);
    spawner.victim = &go.AddComponent<Probe>(j, "victim");
    world.Step(0.0f);
    j.calls.erase(j.calls.begin(), j.calls.begin() + 3);  // victim's Awake, OnEnable, Start
    // No victim.Update or victim.LateUpdate follows the disable. The late probe wakes inside the
    // pass that adds it, but its Start and frame hooks wait for the next frame.
    EXPECT_EQ(j.calls, (Calls{"victim.OnDisable", "late.Awake", "late.OnEnable"}));
    j.calls.clear();
    world.Step(0.0f);
    EXPECT_EQ(j.calls, (Calls{"late.Start", "late.Update", "late.LateUpdate"}));
}

// Components whose classes override only some hooks, made by class, by the registry's kind of
// factory and on the heap: each runs in the passes of its own hooks, all in the order they came on.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void Add(const char* what) { journal_.Add(label_, what); }

private:
    Journal& journal_;
    std::string label_;
};
class LateOnly : public Recorder {
public:
    using Recorder::Recorder;
    void LateUpdate() override { Add("LateUpdate"); }
};
class FixedAndUpdate : public Recorder {
public:
    using Recorder::Recorder;
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override { Add("Update"); }
};
// Its base's LateUpdate counts as its own.
class LateAndUpdate : public LateOnly {
public:
    using LateOnly::LateOnly;
    void Update() override { Add("Update"); }
};

// The mask is worked out from the class at compile time, one bit for each frame hook it overrides
// itself or inherits from a base below Component. Recorder has none, so its instances belong to no
// pass.
static_assert(FrameHooksOf<Recorder>() == 0);
static_assert(FrameHooksOf<LateOnly>() == kLateUpdateHook);
static_assert(FrameHooksOf<FixedAndUpdate>() == (kFixedUpdateHook | kUpdateHook));
static_assert(FrameHooksOf<LateAndUpdate>() == (kUpdateHook | kLateUpdateHook));
static_assert(FrameHooksOf<Probe>() == kAllFrameHooks);

TEST(Lifecycle, EachComponentRunsInThePassesOfTheHooksItsClassOverrides) {
    Journal j;
    World world;
    world.CreateObject("a").AddComponent<LateOnly>(j, "a");
    world.CreateObject("b").AddComponent<FixedAndUpdate>(j, "b");
    world.CreateObject("c").AddComponent<Probe>(j, "c");
    world.CreateObject("d").AddComponent<LateAndUpdate>(j, "d");
    world.CreateObject("e").AddComponent<Recorder>(j, "e");
    // Made outside AddComponent<T>: its class is not known, so it is walked in every pass.
    world.CreateObject("f").AddComponent(std::make_unique<LateOnly>(j, "f"));
    // Takes the wake and Start calls of probe c out of the way, so that only frame hooks are left
    // to compare.
    world.Step(0.0f);
    j.calls.clear();
    world.Step(0.02f);
    // Grouped by pass, and within a pass by the order of creation: LateUpdate visits a, c, d, f.
    // Component e overrides nothing and does not appear.
    EXPECT_EQ(j.calls, (Calls{"b.FixedUpdate", "c.FixedUpdate", "b.Update", "c.Update", "d.Update", "a.LateUpdate",
                              "c.LateUpdate", "d.LateUpdate", "f.LateUpdate"}));
    EXPECT_EQ(world.CheckInvariants(), std::vector<std::string>{});
}

TEST(Lifecycle, ObjectsDestroyedWhileTheirActivationWaitsNeverWake) {
    Journal j;
    World world;
    world.SuspendActivation();
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d"}) {
        made.push_back(&world.CreateObject(name));
        made.back()->AddComponent<Probe>(j, name);
        world.CreateObject(std::string(name) + "/kid", &made.back()->transform())
            .AddComponent<Probe>(j, name + std::string(".kid"));
    }
    // Takes b and d, each with its kid, leaving gaps in the middle and at the end of the waiting
    // objects.
    world.Destroy(*made[1]);
    world.Destroy(*made[3]);
    // Carries the destruction out now, while activation is still suspended, instead of at the end
    // of a frame.
    world.DestroyPendingNow();
    EXPECT_TRUE(j.calls.empty()) << "nothing had woken, so nothing is told of its end";
    world.ResumeActivation();
    EXPECT_EQ(j.calls, (Calls{"a.Awake", "a.OnEnable", "a.kid.Awake", "a.kid.OnEnable", "c.Awake", "c.OnEnable",
                              "c.kid.Awake", "c.kid.OnEnable"}));
    EXPECT_EQ(world.CheckInvariants(), std::vector<std::string>{});
}

// Moves another object under a new parent as it wakes.
class Mover : public Probe {
public:
    Mover(Journal& journal, std::string label, Transform& moved, Transform* to)
        : Probe(journal, std::move(label)), moved_(moved), to_(to) {}
    void Awake() override {
        // Reports before moving, so that whatever the move sets off is journaled after this
        // component's own Awake.
        Probe::Awake();
        moved_.SetParent(to_);
    }

private:
    Transform& moved_;
    Transform* to_;
};

// A parent's wake wakes its waiting children; a hook that moves one elsewhere does not cost it
// its wake, and none wakes twice.
TEST(Lifecycle, WaitingChildrenWakeOnceWhereverTheHooksMoveThem) {
    Journal j;
    World world;
    // The Mover must not wake while the scene is being built, or it would move kid before kid has
    // its probe.
    world.SuspendActivation();
    GameObject& a = world.CreateObject("a");
    GameObject& kid = world.CreateObject("kid", &a.transform());
    GameObject& other = world.CreateObject("other", &a.transform());
    GameObject& b = world.CreateObject("b");
    a.AddComponent<Mover>(j, "a", kid.transform(), &b.transform());
    kid.AddComponent<Probe>(j, "kid");
    other.AddComponent<Probe>(j, "other");
    b.AddComponent<Probe>(j, "b");
    world.ResumeActivation();
    // The move happens inside a.Awake, so kid wakes before a.OnEnable, even though its new parent
    // b has not woken yet. When b's turn comes, kid is already awake and is not woken again.
    EXPECT_EQ(j.calls, (Calls{"a.Awake", "kid.Awake", "kid.OnEnable", "a.OnEnable", "other.Awake", "other.OnEnable",
                              "b.Awake", "b.OnEnable"}));
    EXPECT_EQ(&kid.transform().parent()->gameObject(), &b);
    EXPECT_EQ(world.CheckInvariants(), std::vector<std::string>{});
}

}  // namespace
}  // namespace spn
