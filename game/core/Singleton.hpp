#pragma once
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace spn::game {

// The managers' stored instances of one world, so two worlds never see each other's.
class InstanceSlots {
public:
    Component* Get(std::type_index type) const {
        auto it = slots_.find(type);
        return it == slots_.end() ? nullptr : it->second.Get();
    }
    void Set(std::type_index type, Component* instance) { slots_[type].Reset(instance); }

private:
    std::unordered_map<std::type_index, Ref<Component>> slots_;
};

// How a manager's `Instance()` answers when no live instance is stored: with the first live one
// in the loaded scenes (which it then stores), or with nothing (managers reached that way alone).
enum class InstanceLookup { SearchScene, StoredOnly };

// The one-per-scene instance of a manager. A manager stores itself at creation when no live
// instance is stored; `StoredInstance()` returns only what was stored. The stored instance is a
// weak reference, so a reloaded scene replaces it.
template <class T, InstanceLookup Lookup = InstanceLookup::SearchScene>
class Singleton {
public:
    static T* Instance(World& world) {
        T* stored = StoredInstance(world);
        if (stored || Lookup == InstanceLookup::StoredOnly) return stored;
        T* found = world.FindFirst<T>();
        world.Get<InstanceSlots>().Set(typeid(T), found);
        return found;
    }
    static T* StoredInstance(World& world) { return static_cast<T*>(world.Get<InstanceSlots>().Get(typeid(T))); }

protected:
    static void StoreInstance(T* self) {
        World& world = self->world();
        if (!StoredInstance(world)) world.Get<InstanceSlots>().Set(typeid(T), self);
    }
};

}  // namespace spn::game
