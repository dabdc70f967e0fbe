#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/Component.hpp"

namespace spn {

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
