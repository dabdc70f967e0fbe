#pragma once
#include "engine/core/Component.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Singleton.hpp"
#include "game/core/UpdateOptimizer.hpp"

namespace spn {
template <class T>
class TypeBuilder;
}

namespace spn::game {

// The contract of the gameplay scene's managers (T provides `void Init()`): one per scene,
// stored as its class's instance at creation; Init runs once, from the game manager's init list
// when InitFromGameManager is set, so that every manager is set up only after all of them
// exist, whatever order the scene creates them in, else at the manager's own start. The engine
// does not update a manager; one that needs frames takes them from the game manager's list.
template <class T, InstanceLookup Lookup = InstanceLookup::SearchScene>
class FrameworkComponent : public Component, public Singleton<T, Lookup> {
public:
    bool InitFromGameManager = true;

    bool WantsUpdates() const override { return false; }
    void Awake() override {
        Singleton<T, Lookup>::StoreInstance(Self());
        if (InitFromGameManager) GameManager::RegisterInit(Self());
    }
    // A manager with more to do at its start calls this first.
    void Start() override {
        if (!InitFromGameManager) Self()->Init();
    }

    // The contract's field and operation under the names the scenes bind to; a manager's
    // registration starts with it.
    static void RegisterContract(TypeBuilder<T>& t) {
        t.Field("InitFromGameManager", &T::InitFromGameManager);
        t.Operation("Init", &T::Init);
    }

private:
    T* Self() { return static_cast<T*>(this); }
};

// A component that the game manager ticks from its per-frame list while it is enabled, in place
// of the engine's update (T provides `TickUpdate`). Base is Component, or a FrameworkComponent
// for a manager that also needs frames.
template <class T, class Base = Component>
class TickedByGameManager : public Base, public IUpdateOptimizer {
public:
    bool WantsUpdates() const override { return false; }
    void OnEnable() override { AddUpdate(); }
    void OnDisable() override { RemoveUpdate(); }
    void AddUpdate() override { GameManager::AddTick(static_cast<T*>(this)); }
    void RemoveUpdate() override { GameManager::RemoveTick(static_cast<T*>(this)); }
};

}  // namespace spn::game
