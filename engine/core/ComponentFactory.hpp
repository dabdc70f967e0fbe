#pragma once
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectArena.hpp"

namespace spn {

// A component of class T, in a world's arena or (without one) on the heap, that knows which
// per-frame hooks its class overrides. Everything that makes components by their class
// (AddComponent<T>, the registry's factories) makes them so.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(ObjectArena* arena, Args&&... args) {
    std::unique_ptr<T> component(arena ? new (arena->PoolFor<T>()) T(std::forward<Args>(args)...)
                                       : new T(std::forward<Args>(args)...));
    component->Component::frameHooks_ = FrameHooksOf<T>();
    return component;
}

// Makes a component of one class: in a world's arena, or on the heap when given none. The
// registry keeps one per type, so scene files can name components.
class ComponentFactory {
public:
    using Make = std::unique_ptr<Component> (*)(ObjectArena* arena);

    ComponentFactory() = default;
    ComponentFactory(std::nullptr_t) {}
    explicit ComponentFactory(Make make) : make_(make) {}
    template <class T>
    static ComponentFactory For() {
        return ComponentFactory([](ObjectArena* arena) { return std::unique_ptr<Component>(MakeComponent<T>(arena)); });
    }

    std::unique_ptr<Component> operator()(ObjectArena* arena = nullptr) const { return make_(arena); }
    explicit operator bool() const { return make_ != nullptr; }
    friend bool operator==(const ComponentFactory& factory, std::nullptr_t) { return factory.make_ == nullptr; }

private:
    Make make_ = nullptr;
};

}  // namespace spn
