#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectArena.hpp"
#include "engine/core/PlatformServices.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/WorldSystem.hpp"

namespace spn {

class Input;
class SettingsStore;

// Scene ids: objects loaded with a scene carry its id; objects marked to survive
// scene loads move to kPersistentScene.
constexpr int kPersistentScene = -1;

// Everything that runs: the objects of the loaded scenes, their lifecycle, the clock,
// input, and the engine services (systems) that take part in each frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Input& input() { return *input_; }
    // The player's settings; an in-memory store until the app or a test sets one.
    SettingsStore& prefs();
    void SetPrefs(SettingsStore* store) { prefs_ = store; }
    PlatformServices& platform() { return *platform_; }
    void SetPlatform(PlatformServices* services);
    RecordingPlatformServices& recordingPlatform() { return recordingPlatform_; }

    // --- objects ---
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deferred: takes effect at the end of the frame (or at Flush). References go empty then.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyPendingNow();
    void DontDestroyOnLoad(GameObject& object);

    int activeSceneId() const { return activeSceneId_; }
    // Objects created from now on belong to this scene.
    void SetActiveScene(int sceneId) { activeSceneId_ = sceneId; }
    int NewSceneId() { return nextSceneId_++; }
    // Destroys every root object of a scene at once (a scene being replaced).
    void UnloadScene(int sceneId);

    // While suspended, activation hooks (Awake, OnEnable) wait, so a loader can build a
    // whole scene, set every field, and then wake it in one go.
    void SuspendActivation() { ++activationSuspended_; }
    void ResumeActivation();

    const std::vector<Transform*>& Roots() const {
        CompactRoots();
        return roots_;
    }

    // --- lookup ---
    // A name finds the first active object so named, in hierarchy order; a "/"-path goes
    // from a root down and finds the object only when it is active.
    GameObject* Find(std::string_view nameOrPath) const;
    // A "/"-path from a root, inactive objects included (scripts and loaders use it).
    GameObject* FindByPath(std::string_view path) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // First live component of a type on an active object, in hierarchy order.
    template <class T>
    T* FindFirst() const {
        T* found = nullptr;
        for (Transform* root : roots_)
            if (root && !root->gameObject().VisitSubtree(false, [&](const GameObject& go) {
                    found = go.GetComponent<T>();
                    return found == nullptr;
                }))
                break;
        return found;
    }
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (Transform* root : roots_) {
            if (!root) continue;
            auto found = root->gameObject().GetComponentsInChildren<T>(false);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }

    // --- frame ---
    // One frame of `realDeltaSeconds` of real time: the steps of kFrameSchedule, in its order.
    // A system made during a run of system steps (those between two steps the world runs
    // itself) first runs in the next such run, so none runs twice or joins a run halfway.
    void Step(float realDeltaSeconds);
    // Runs pending Start steps now (a loader uses it so a scene starts before its first frame).
    void RunPendingStarts();

    // What is broken in the world's own bookkeeping (the object tree and its index, the
    // components' update list) and in its systems', one line each; empty when all holds.
    // Builds with SPN_CHECK_INVARIANTS (the debug preset) check after every frame and abort.
    std::vector<std::string> CheckInvariants() const;

    // Engine services, one per type, made on first use. Those that are WorldSystems
    // join the frame in the steps they name.
    template <class S>
    S& Get() {
        if (S* existing = TryGet<S>()) return *existing;
        std::unique_ptr<S> made;
        if constexpr (std::is_constructible_v<S, World&>) made = std::make_unique<S>(*this);
        else made = std::make_unique<S>();
        S& ref = *made;
        if constexpr (std::is_base_of_v<WorldSystem, S>) AddSystem(&ref);
        services_.emplace_back(std::type_index(typeid(S)), ServicePtr(made.release(), [](void* p) { delete static_cast<S*>(p); }));
        return ref;
    }
    template <class S>
    S* TryGet() const {
        const std::type_index key(typeid(S));
        for (auto& [type, service] : services_)
            if (type == key) return static_cast<S*>(service.get());
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend struct WorldInvariantsAccess;  // the invariant checks' tests break the world on purpose

    using ServicePtr = std::unique_ptr<void, void (*)(void*)>;
    struct ScheduledSystem {
        WorldSystem* system;
        uint32_t joined;  // how many systems came before it
    };

    void AddSystem(WorldSystem* system);
    // The schedule's steps First..Last (exclusive), unrolled at compile time.
    template <size_t First, size_t Last>
    void RunSteps(float realDeltaSeconds);
    template <size_t I>
    void RunStep(float realDeltaSeconds);
    // The block of fixed steps, as often as the scaled time calls for.
    void RunFixedSteps(float realDeltaSeconds);
    void RunSystems(FrameStep step);
    void AdvanceClock(float realDeltaSeconds);
    template <FrameHook Hook, void (Component::*Call)()>
    void RunHook();
    void CheckTree(std::vector<std::string>& broken) const;
    void CheckUpdateList(std::vector<std::string>& broken) const;
    // Brings every component under `object` in line with its active and enabled state.
    void RefreshActivation(GameObject& object);
    void RefreshComponent(Component& component, bool objectActive);
    void TurnOn(Component& component);
    void TurnOff(Component& component, bool objectGoingInactive);
    void AttachRoot(Transform& t, int index = -1);
    void DetachRoot(Transform& t);
    // Closes the holes that detaching left in the roots, keeping their order.
    void CompactRoots() const;
    void AwaitActivation(GameObject& object);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactHookList(size_t hook);

    // The objects' and their components' memory; outlives them.
    ObjectArena arena_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // each knows its index (GameObject::worldIndex_)
    // In hierarchy order. Detaching leaves a null hole (each root knows its slot), so that
    // destroying many roots is not quadratic; Roots() and the sibling calls close them first.
    mutable std::vector<Transform*> roots_;
    mutable size_t rootHoles_ = 0;
    // Per frame hook, the on components whose class overrides it, in turn-on order; holes are null.
    std::array<std::vector<Component*>, kFrameHookCount> hookLists_;
    std::array<size_t, kFrameHookCount> hookHoles_{};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    // Objects whose hooks wait for activation to resume; each knows its slot, and one destroyed
    // meanwhile leaves a null hole.
    std::vector<GameObject*> awaitingActivation_;
    int activationSuspended_ = 0;
    // Counts resumes of activation (never 0), so that one resume refreshes each object once.
    uint32_t activationPass_ = 0;
    int activeSceneId_ = 0;
    int nextSceneId_ = 1;
    float fixedAccumulator_ = 0.0f;

    std::unique_ptr<Input> input_;
    SettingsStore* prefs_ = nullptr;
    std::unique_ptr<SettingsStore> memoryPrefs_;
    RecordingPlatformServices recordingPlatform_;
    PlatformServices* platform_ = &recordingPlatform_;
    // In creation order, so teardown can run in reverse; there are only a few.
    std::vector<std::pair<std::type_index, ServicePtr>> services_;
    std::vector<WorldSystem*> systems_;  // by the first step they run in, then as they came
    std::array<std::vector<ScheduledSystem>, kFrameStepCount> scheduled_;
    // Systems that joined before the run of system steps under way began; that run sees only them.
    uint32_t runJoined_ = 0;
    bool inSystemRun_ = false;
};

}  // namespace spn
