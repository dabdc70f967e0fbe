#pragma once
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/reflect/AssetCodec.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/FieldCodec.hpp"
#include "engine/reflect/Record.hpp"
#include "engine/reflect/RefCodec.hpp"
#include "engine/reflect/TypeBuilder.hpp"
#include "engine/reflect/TypeInfo.hpp"

namespace spn {

// Every registered type by exact name and by C++ type. Types register from static
// initialisers of their .cpp files (SPN_REGISTER_COMPONENT), before main runs; after that
// the registry is only read, from any thread.
class Registry {
public:
    static Registry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of a live object's own class; null when that class is not registered.
    const TypeInfo* TypeOf(const Object& object) const { return Find(std::type_index(typeid(object))); }
    std::vector<const TypeInfo*> Types() const;

    // Adds a type; a name or C++ type registered twice is reported and the first one kept
    // (the returned info is then a detached one that nothing reads).
    TypeInfo& Add(std::string name, std::type_index type);
    // For tests that register a type for a while.
    void Remove(std::string_view name);

private:
    Registry();
    std::deque<TypeInfo> types_;
    std::deque<TypeInfo> rejected_;
    // Looked up by views, without making a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    // Moves on whenever a type is removed, so that names found before are looked up afresh.
    std::atomic<uint64_t> removals_{0};
};

template <class T, class F>
bool RegisterType(std::string_view qualifiedName, F&& describe) {
    TypeInfo& info = Registry::Get().Add(UnqualifiedName(qualifiedName), std::type_index(typeid(T)));
    if constexpr (std::is_base_of_v<Component, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> && !std::is_same_v<T, Component>)
            info.create = ComponentFactory::For<T>();
    }
    TypeBuilder<T> builder(info);
    describe(builder);
    // Every component has what Component registered (SetEnabled), after its own bases.
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>)
        info.bases.emplace_back(typeid(Component));
    return true;
}

}  // namespace spn

#define SPN_REFLECT_CONCAT_(a, b) a##b
#define SPN_REFLECT_CONCAT(a, b) SPN_REFLECT_CONCAT_(a, b)

// Registers a component type under its exact class name, from its .cpp:
//     SPN_REGISTER_COMPONENT(Foo, [](spn::TypeBuilder<Foo>& t) { t.Field("speed", &Foo::speed); });
#define SPN_REGISTER_COMPONENT(Type, ...)                                                                              \
    namespace {                                                                                                        \
    [[maybe_unused]] const bool SPN_REFLECT_CONCAT(spnRegistered_, __LINE__) = ::spn::RegisterType<Type>(#Type,        \
                                                                                                         __VA_ARGS__); \
    }
