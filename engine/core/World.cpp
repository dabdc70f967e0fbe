/*
 * Runs the life of objects and components and the order of work within a frame. Step walks a
 * schedule known at compile time: the steps before the fixed ones, the fixed ones zero or more
 * times, then the rest, each run by the world or by systems. Activation changes go through
 * RefreshActivation and RefreshComponent to TurnOn and TurnOff, which keep the hook lists that the
 * update passes walk. Destroy only flags and queues; the Destruction step frees. Hooks may create,
 * switch off or destroy things midway, so the root and hook lists keep null holes until
 * compaction, and loops that call hooks lean on weak Refs or indices.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/store/SettingsStore.hpp"

namespace spn {

World::World() : input_(std::make_unique<Input>()) {}

World::~World() {
    // Objects go first, while the services their components talk to still exist. From the
    // last root back, so each leaves from the end of the roots.
    for (;;) {
        while (!roots_.empty() && roots_.back() == nullptr) {
            roots_.pop_back();
            --rootHoles_;
        }
        if (roots_.empty()) break;
        DestroyNow(roots_.back()->gameObject());
    }
    pendingDestroyObjects_.clear();
    pendingDestroyComponents_.clear();
    systems_.clear();
    while (!services_.empty()) services_.pop_back();
}

SettingsStore& World::prefs() {
    if (prefs_) return *prefs_;
    if (!memoryPrefs_) memoryPrefs_ = SettingsStore::Open(":memory:");
    return *memoryPrefs_;
}

void World::SetPlatform(PlatformServices* services) { platform_ = services ? services : &recordingPlatform_; }

// --- objects ---

GameObject& World::CreateObject(std::string name, Transform* parent) {
    const int scene = parent ? parent->gameObject().sceneId() : activeSceneId_;
    auto object =
        std::unique_ptr<GameObject>(new (arena_.PoolFor<GameObject>()) GameObject(*this, std::move(name), scene));
    GameObject& ref = *object;
    // Tokens come first because a Ref takes its target's token when made, and RefreshActivation
    // below makes one of this object.
    arena_.GiveToken(ref);
    arena_.GiveToken(ref.transform());
    ref.worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    // Linked by hand, as SetParent would first detach the object from the roots, where it has no
    // slot yet.
    if (parent) {
        ref.transform().parent_ = parent;
        parent->children_.push_back(&ref.transform());
    } else {
        AttachRoot(ref.transform());
    }
    RefreshActivation(ref);
    return ref;
}

// An index outside the list appends. Otherwise the holes are closed so that the index counts live
// roots, and the slots from there on are renumbered.
void World::AttachRoot(Transform& t, int index) {
    if (index < 0 || index >= static_cast<int>(roots_.size())) {
        t.rootSlot_ = static_cast<int32_t>(roots_.size());
        roots_.push_back(&t);
        return;
    }
    CompactRoots();
    roots_.insert(roots_.begin() + index, &t);
    for (size_t i = static_cast<size_t>(index); i < roots_.size(); ++i) roots_[i]->rootSlot_ = static_cast<int32_t>(i);
}

void World::DetachRoot(Transform& t) {
    const auto slot = static_cast<size_t>(t.rootSlot_);
    t.rootSlot_ = -1;
    if (slot + 1 == roots_.size()) {
        roots_.pop_back();
    } else {
        // A hole keeps the other roots' slots valid without shifting them. Compaction waits until
        // holes pass half the list: of 10 slots, 5 holes stay and the sixth (12 > 10) triggers it.
        roots_[slot] = nullptr;
        if (++rootHoles_ * 2 > roots_.size()) CompactRoots();
    }
}

void World::CompactRoots() const {
    if (rootHoles_ == 0) return;
    size_t out = 0;
    for (Transform* t : roots_)
        if (t) {
            t->rootSlot_ = static_cast<int32_t>(out);
            roots_[out++] = t;
        }
    roots_.resize(out);
    rootHoles_ = 0;
}

// The object stays linked until DestroyPendingNow; the flag stops a second queueing and makes
// Transform's lookups by name pass over it.
void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    if (dynamic_cast<Transform*>(&component)) {
        LogError("a transform cannot be destroyed on its own; destroy its object instead (" +
                 component.transform().Path() + ")");
        return;
    }
    component.destroyPending_ = true;
    pendingDestroyComponents_.emplace_back(&component);
}

void World::DestroyPendingNow() {
    // Destroying may queue more (OnDestroy destroying others): drain until quiet.
    while (!pendingDestroyComponents_.empty() || !pendingDestroyObjects_.empty()) {
        // Taken out first, so that hooks queue into a fresh list rather than the one being walked.
        auto components = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& c : components)
            if (Component* live = c.Get()) DestroyComponentNow(*live);
        auto objects = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (auto& o : objects)
            if (GameObject* live = o.Get()) DestroyNow(*live);
    }
    CompactRoots();
}

void World::DestroyNow(GameObject& object) {
    // The whole subtree goes: first everything is switched off, then told of its end.
    std::vector<GameObject*> subtree;
    object.VisitSubtree(true, [&](const GameObject& go) {
        subtree.push_back(const_cast<GameObject*>(&go));
        return true;
    });
    for (GameObject* go : subtree) {
        go->destroyPending_ = true;
        go->activeInHierarchy_ = false;
        for (auto& c : go->components_)
            if (c->isOn_) TurnOff(*c, true);
    }
    for (GameObject* go : subtree)
        for (auto& c : go->components_) {
            c->destroyPending_ = true;
            if (c->awoken_) c->OnDestroy();
            for (WorldSystem* s : systems_) s->OnComponentDestroyed(*c);
            // From here Refs to it read empty, though its memory lasts until the object is popped
            // below.
            c->ExpireReferences();
        }
    if (Transform* parent = object.transform().parent()) std::erase(parent->children_, &object.transform());
    else
        DetachRoot(object.transform());
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        // The waiting list holds raw pointers, so the entry must not outlive the object.
        if (go->awaitingSlot_ >= 0) awaitingActivation_[static_cast<size_t>(go->awaitingSlot_)] = nullptr;
        go->ExpireReferences();
        // Removal swaps with the last entry, so objects_ keeps no order: dropping index 1 of 5
        // moves entry 4 there and updates its worldIndex_.
        const size_t index = go->worldIndex_;
        if (index != objects_.size() - 1) {
            std::swap(objects_[index], objects_.back());
            objects_[index]->worldIndex_ = index;
        }
        objects_.pop_back();
    }
}

void World::DestroyComponentNow(Component& component) {
    GameObject& go = component.gameObject();
    // Clears its places in the hook lists, which hold raw pointers. False because the object
    // itself is not going inactive, so systems get OnComponentDestroyed without
    // OnComponentDeactivated.
    if (component.isOn_) TurnOff(component, false);
    if (component.awoken_) component.OnDestroy();
    for (WorldSystem* s : systems_) s->OnComponentDestroyed(component);
    component.ExpireReferences();
    std::erase_if(go.components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

// Works from the root, because UnloadScene looks only at the scene of roots and takes their
// subtrees along.
void World::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    root.gameObject().VisitSubtree(true, [](const GameObject& go) {
        const_cast<GameObject&>(go).sceneId_ = kPersistentScene;
        return true;
    });
}

void World::UnloadScene(int sceneId) {
    std::vector<GameObject*> doomed;
    for (Transform* root : roots_)
        if (root && root->gameObject().sceneId() == sceneId) doomed.push_back(&root->gameObject());
    for (GameObject* go : doomed) DestroyNow(*go);
    CompactRoots();
}

// --- lifecycle ---

void World::ResumeActivation() {
    // Suspensions nest: after two, the first resume only lowers the count to 1 and the second does
    // the work. An extra resume does nothing.
    if (activationSuspended_ == 0 || --activationSuspended_ > 0) return;
    auto waiting = std::move(awaitingActivation_);
    awaitingActivation_.clear();
    // 0 stands for not yet refreshed in a pass, so the counter steps over it when it wraps.
    if (++activationPass_ == 0) ++activationPass_;
    const uint32_t pass = activationPass_;
    std::vector<Ref<GameObject>> refs;
    refs.reserve(waiting.size());
    for (GameObject* go : waiting)
        if (go) {
            go->awaitingSlot_ = -1;
            go->refreshedIn_ = 0;
            refs.emplace_back(go);
        }
    // Refreshing an object refreshes its children: one that waits too is up to date by its turn,
    // unless a hook moved it out of the way, or a resume inside a hook took over the count.
    for (auto& r : refs)
        if (GameObject* go = r.Get(); go && go->refreshedIn_ != pass) RefreshActivation(*go);
}

void World::AwaitActivation(GameObject& object) {
    // One entry per object however often it changes; its state is worked out again when the wait
    // ends.
    if (object.awaitingSlot_ >= 0) return;
    object.awaitingSlot_ = static_cast<int32_t>(awaitingActivation_.size());
    awaitingActivation_.push_back(&object);
}

void World::RefreshActivation(GameObject& object) {
    const Transform* parent = object.transform().parent();
    const bool active = object.activeSelf_ && !object.destroyPending_ &&
                        (parent == nullptr || parent->gameObject().activeInHierarchy_);
    object.activeInHierarchy_ = active;
    // While suspended, the active flags still spread down the tree but no hook runs; each object
    // is queued instead.
    if (activationSuspended_ > 0) {
        AwaitActivation(object);
    } else {
        object.refreshedIn_ = activationPass_;
        Ref<GameObject> self(&object);
        // Hooks may add components; walk by index over a stable snapshot of pointers.
        std::vector<Ref<Component>> components;
        components.reserve(object.components_.size());
        for (auto& c : object.components_) components.emplace_back(c.get());
        for (auto& c : components) {
            if (!self) return;
            // Reads the flag again each time, as an earlier hook may have switched the object off.
            if (Component* live = c.Get()) RefreshComponent(*live, object.activeInHierarchy_);
        }
        if (!self) return;
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : object.transform().children_) children.emplace_back(&child->gameObject());
    for (auto& child : children)
        if (GameObject* live = child.Get()) RefreshActivation(*live);
}

void World::RefreshComponent(Component& component, bool objectActive) {
    if (activationSuspended_ > 0) {
        AwaitActivation(*component.gameObject_);
        return;
    }
    Ref<Component> self(&component);
    // Awake runs once, the first time the object is active, even for a disabled component. The
    // flag is set first so that a refresh from inside Awake does not call it again.
    if (objectActive && !component.awoken_ && !component.destroyPending_) {
        component.awoken_ = true;
        component.Awake();
        if (!self) return;
    }
    const bool shouldBeOn = component.gameObject_->activeInHierarchy_ && component.enabled_ && !component.destroyPending_;
    if (shouldBeOn && !component.isOn_) TurnOn(component);
    else if (!shouldBeOn && component.isOn_) TurnOff(component, !component.gameObject_->activeInHierarchy_);
}

void World::TurnOn(Component& component) {
    // State and slots are set before OnEnable, so a hook that switches the component off again
    // finds them to undo.
    component.isOn_ = true;
    const FrameHooks hooks = component.WantsUpdates() ? component.frameHooks_ : FrameHooks{0};
    for (size_t h = 0; h < kFrameHookCount; ++h)
        if (hooks & (1u << h)) {
            component.hookSlots_[h] = static_cast<int32_t>(hookLists_[h].size());
            hookLists_[h].push_back(&component);
        }
    if (!component.started_) pendingStart_.emplace_back(&component);
    component.OnEnable();
}

void World::TurnOff(Component& component, bool objectGoingInactive) {
    component.isOn_ = false;
    for (size_t h = 0; h < kFrameHookCount; ++h)
        if (int32_t& slot = component.hookSlots_[h]; slot >= 0) {
            // Nulled, not erased: RunHook may be walking this list by index, and the other
            // components' slots must stay true.
            hookLists_[h][static_cast<size_t>(slot)] = nullptr;
            slot = -1;
            ++hookHoles_[h];
        }
    component.OnDisable();
    if (objectGoingInactive)
        for (WorldSystem* s : systems_) s->OnComponentDeactivated(component);
}

// The Destruction step calls this, outside the hook passes, so no loop holds an index into the
// list while entries move.
void World::CompactHookList(size_t hook) {
    std::vector<Component*>& list = hookLists_[hook];
    size_t out = 0;
    for (Component* c : list)
        if (c) {
            c->hookSlots_[hook] = static_cast<int32_t>(out);
            list[out++] = c;
        }
    list.resize(out);
    hookHoles_[hook] = 0;
}

void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            // A component switched off before its turn drops out here; TurnOn queues it again.
            // Switching off and on may queue it twice, which started_ catches.
            if (!c || c->started_ || !c->isOn_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// --- frame ---

void World::AddSystem(WorldSystem* system) {
    // Place in joining order, taken before the sort below; RunSystems compares it with the count
    // at the start of a run.
    const auto joined = static_cast<uint32_t>(systems_.size());
    for (const FrameStepInfo& step : kFrameSchedule) {
        if (!system->RunsIn(step.step)) continue;
        if (step.runner == StepRunner::World) {
            LogError(fmt::format("a system named the {} step, which the world runs itself; it does not run there",
                                 step.name));
            continue;
        }
        scheduled_[StepIndex(step.step)].push_back({system, joined});
    }
    // Component notifications reach systems in the order of the first step they run in; those that
    // run in none sort last.
    const auto firstStep = [](const WorldSystem* s) {
        for (const FrameStepInfo& step : kFrameSchedule)
            if (s->RunsIn(step.step)) return StepIndex(step.step);
        return kFrameStepCount;
    };
    systems_.push_back(system);
    std::stable_sort(systems_.begin(), systems_.end(),
                     [&](const WorldSystem* a, const WorldSystem* b) { return firstStep(a) < firstStep(b); });
}

namespace {

// Bounds of the fixed steps, as first and one past last: flags 0, 0, 1, 1, 0 give 2 and 4. The
// fixed steps must sit together, as one after a gap would run once per frame.
constexpr size_t kFixedFirst = [] {
    size_t i = 0;
    while (!kFrameSchedule[i].fixed) ++i;
    return i;
}();
constexpr size_t kFixedLast = [] {
    size_t i = kFixedFirst;
    while (i < kFrameStepCount && kFrameSchedule[i].fixed) ++i;
    return i;
}();

}  // namespace

void World::Step(float realDeltaSeconds) {
    RunSteps<0, kFixedFirst>(realDeltaSeconds);
    RunFixedSteps(realDeltaSeconds);
    RunSteps<kFixedLast, kFrameStepCount>(realDeltaSeconds);
#ifdef SPN_CHECK_INVARIANTS
    if (const std::vector<std::string> broken = CheckInvariants(); !broken.empty()) {
        // Straight to stderr: tests silence the log, and this must never pass unseen.
        std::fprintf(stderr, "world invariants broken after frame %lld:\n", static_cast<long long>(time.frameCount));
        for (const std::string& line : broken) std::fprintf(stderr, "  %s\n", line.c_str());
        std::abort();
    }
#endif
}

void World::RunFixedSteps(float realDeltaSeconds) {
    if (time.timeScale <= 0.0f) return;
    const float dt = time.deltaTime;
    // A frame of 0.05 s with steps of 0.02 s runs two and carries 0.01 over; the next such frame
    // starts from 0.06 and runs three.
    fixedAccumulator_ += dt;
    const float step = time.fixedDeltaTime;
    // The small margin keeps float rounding just under a whole step from delaying it a frame.
    while (fixedAccumulator_ + 1e-5f >= step) {
        fixedAccumulator_ -= step;
        time.inFixedStep = true;
        // Code in a fixed step reads the step length as deltaTime; the frame's own value returns
        // after the loop.
        time.deltaTime = step;
        RunSteps<kFixedFirst, kFixedLast>(realDeltaSeconds);
        time.fixedTime += step;
    }
    time.inFixedStep = false;
    time.deltaTime = dt;
}

template <size_t First, size_t Last>
void World::RunSteps(float realDeltaSeconds) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (RunStep<First + I>(realDeltaSeconds), ...);
    }(std::make_index_sequence<Last - First>());
}

template <size_t I>
void World::RunStep(float realDeltaSeconds) {
    constexpr FrameStepInfo step = kFrameSchedule[I];
    if constexpr (step.runner == StepRunner::Systems) {
        // An empty step runs nothing, so the run's systems may as well be counted at the next one.
        if (!scheduled_[I].empty()) RunSystems(step.step);
    } else {
        // A step of the world's own ends a run of system steps, so the next one counts the systems
        // afresh.
        inSystemRun_ = false;
        if constexpr (step.step == FrameStep::Time) {
            AdvanceClock(realDeltaSeconds);
        } else if constexpr (step.step == FrameStep::Start) {
            RunPendingStarts();
        } else if constexpr (step.step == FrameStep::FixedUpdate) {
            RunHook<kFixedUpdateHook, &Component::FixedUpdate>();
        } else if constexpr (step.step == FrameStep::Input) {
            input_->BeginFrame(std::max(0.0f, realDeltaSeconds));
        } else if constexpr (step.step == FrameStep::Update) {
            RunHook<kUpdateHook, &Component::Update>();
        } else if constexpr (step.step == FrameStep::LateUpdate) {
            RunHook<kLateUpdateHook, &Component::LateUpdate>();
        } else if constexpr (step.step == FrameStep::Destruction) {
            DestroyPendingNow();
            for (size_t h = 0; h < kFrameHookCount; ++h)
                if (hookHoles_[h] * 2 > hookLists_[h].size()) CompactHookList(h);
        } else {
            static_assert(step.runner != StepRunner::World, "a step the world runs needs its code here");
        }
    }
}

void World::RunSystems(FrameStep step) {
    // Systems are counted once per run of consecutive system steps. With 3 at the start, one added
    // midway has joined 3 and sits out until the next run. Each list is in joining order, so the
    // loop can stop at the first newcomer.
    if (!inSystemRun_) {
        inSystemRun_ = true;
        runJoined_ = static_cast<uint32_t>(systems_.size());
    }
    // By index: a system may bring in another (made on first use), which joins this list's end.
    const std::vector<ScheduledSystem>& systems = scheduled_[StepIndex(step)];
    for (size_t i = 0; i < systems.size() && systems[i].joined < runJoined_; ++i) systems[i].system->Run(*this, step);
}

template <FrameHook Hook, void (Component::*Call)()>
void World::RunHook() {
    // Components turned on during the pass wait for the next one. By index: a hook may turn
    // others on, which moves the list.
    const std::vector<Component*>& list = hookLists_[static_cast<size_t>(std::countr_zero(unsigned{Hook}))];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c && c->started_) (c->*Call)();
}

void World::AdvanceClock(float realDeltaSeconds) {
    realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
    time.unscaledDeltaTime = realDeltaSeconds;
    time.unscaledTime += realDeltaSeconds;
    // Only game time is scaled and capped: 0.5 s at scale 1 gives a third of a second with the
    // default cap, while unscaledTime gains the full 0.5. A negative scale counts as 0.
    const float dt = std::min(realDeltaSeconds * std::max(0.0f, time.timeScale), time.maximumDeltaTime);
    time.deltaTime = dt;
    time.time += dt;
    time.timeSinceLevelLoad += dt;
    ++time.frameCount;
}

}  // namespace spn
