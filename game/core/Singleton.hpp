#pragma once
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"

namespace spn::game {

// The one-per-scene instance of a manager. A manager stores itself at creation when no live
// instance is stored; `Instance()` falls back to the first live one in the loaded scenes and
// stores it, `StoredInstance()` returns only what was stored (some managers are reached that
// way alone). The stored instance is a weak reference, so a reloaded scene replaces it.
template <class T>
class Singleton {
public:
    static T* Instance() {
        if (T* stored = instance_.Get()) return stored;
        World* world = World::Current();
        T* found = world ? world->FindFirst<T>() : nullptr;
        instance_.Reset(found);
        return found;
    }
    static T* StoredInstance() { return instance_.Get(); }

protected:
    static void StoreInstance(T* self) {
        if (!instance_) instance_.Reset(self);
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace spn::game
