#include "engine/reflect/Registry.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/log/Log.hpp"

namespace spn {

Registry& Registry::Get() {
    // Built on first use, so registrations from any static initialiser find it ready.
    static Registry registry;
    return registry;
}

Registry::Registry() = default;

TypeInfo& Registry::Add(std::string name, std::type_index type) {
    if (byName_.contains(name) || byType_.contains(type)) {
        LogError("type \"" + name + "\" is registered twice; the first registration stays");
        return rejected_.emplace_back(std::move(name), type);
    }
    TypeInfo& info = types_.emplace_back(name, type);
    byName_.emplace(std::move(name), &info);
    byType_.emplace(type, &info);
    return info;
}

void Registry::Remove(std::string_view name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return;
    TypeInfo* info = it->second;
    byName_.erase(it);
    byType_.erase(info->type);
    removals_.fetch_add(1, std::memory_order_relaxed);
    // The entry stays in the deque (pointers to it may still be held) but is no longer found.
}

const TypeInfo* Registry::Find(std::string_view name) const {
    // A file names a few types again and again: the ones this thread found last are tried
    // before hashing the name.
    struct Recent {
        const TypeInfo* types[4] = {};
        size_t next = 0;
        uint64_t removals = 0;
    };
    thread_local Recent recent;
    if (const uint64_t removals = removals_.load(std::memory_order_relaxed); recent.removals != removals)
        recent = Recent{.removals = removals};
    for (const TypeInfo* type : recent.types)
        if (type && type->name == name) return type;
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    recent.types[recent.next++ % std::size(recent.types)] = it->second;
    return it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::Types() const {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo& t : types_)
        if (Find(t.name) == &t) out.push_back(&t);
    return out;
}

const TypeInfo* Component::Type() const { return Registry::Get().TypeOf(*this); }

}  // namespace spn

// The engine's own types. A GameObject is not a component: it is registered for its
// operations, which scene events call on objects.
SPN_REGISTER_COMPONENT(spn::GameObject, [](spn::TypeBuilder<spn::GameObject>& t) {
    t.Operation("SetActive", &spn::GameObject::SetActive);
});
SPN_REGISTER_COMPONENT(spn::Component, [](spn::TypeBuilder<spn::Component>& t) {
    t.Operation("SetEnabled", &spn::Component::SetEnabled);
});
SPN_REGISTER_COMPONENT(spn::Transform, [](spn::TypeBuilder<spn::Transform>& t) {
    t.info().create = nullptr;  // every object has exactly one, made with it
    t.Field("localPosition", &spn::Transform::LocalPosition, &spn::Transform::SetLocalPosition);
    t.Field("localRotation", &spn::Transform::LocalRotation, &spn::Transform::SetLocalRotation);
    t.Field("localScale", &spn::Transform::LocalScale, &spn::Transform::SetLocalScale);
});
