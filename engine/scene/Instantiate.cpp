/*
 * Copies a live object tree in two passes: CopyTree first makes the objects and components and
 * records each original with its copy, then Instantiate copies the registered fields through that
 * map. Fields wait for the second pass because one may refer to an object deeper in the tree,
 * whose copy must exist before the reference can be turned to it. Activation is suspended before
 * the first object is made and resumed after the last field.
 */
#include "engine/scene/Instantiate.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

namespace {

class CopyMap final : public CopyRemap {
public:
    // Anything not in the map, null included, comes back unchanged.
    Object* Map(Object* original) const override {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> copies;
};

struct Pair {
    const Component* original;
    Component* copy;
    const TypeInfo* type;
};

// Sets local poses for the children it recurses into, but not for the copy it returns; the caller
// places that one.
GameObject& CopyTree(const GameObject& original, Transform* parent, std::string name, CopyMap& map,
                     std::vector<Pair>& components) {
    World& world = original.world();
    GameObject& copy = world.CreateObject(std::move(name), parent);
    copy.tag = original.tag;
    copy.SetLayer(original.layer());
    copy.SetActive(original.activeSelf());
    map.copies[&original] = &copy;
    map.copies[&original.transform()] = &copy.transform();
    for (const auto& c : original.Components()) {
        // The new object already has its transform, mapped above, so it is not added again.
        if (c.get() == &original.transform()) continue;
        const TypeInfo* type = c->Type();
        if (!type || !type->create) {
            LogWarning("copy of " + original.name + ": a component of a type that is not registered is left out");
            continue;
        }
        Component& made = copy.AddComponent(type->create());
        made.SetEnabled(c->enabled());
        map.copies[c.get()] = &made;
        components.push_back({c.get(), &made, type});
    }
    for (Transform* child : original.transform().Children()) {
        const GameObject& go = child->gameObject();
        // A child about to be destroyed gets no copy and no map entry, so references to it keep
        // pointing at the original.
        if (go.destroyPending()) continue;
        GameObject& made = CopyTree(go, &copy.transform(), go.name, map, components);
        made.transform().SetLocalPosition(child->LocalPosition());
        made.transform().SetLocalRotation(child->LocalRotation());
        made.transform().SetLocalScale(child->LocalScale());
    }
    return copy;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    World& world = original.world();
    CopyMap map;
    std::vector<Pair> components;
    world.SuspendActivation();
    GameObject& copy = CopyTree(original, parent, original.name + "(Clone)", map, components);
    const Transform& from = original.transform();
    if (parent) {
        copy.transform().SetLocalPosition(from.LocalPosition());
        copy.transform().SetLocalRotation(from.LocalRotation());
    } else {
        copy.transform().SetPositionAndRotation(from.Position(), from.Rotation());
    }
    copy.transform().SetLocalScale(from.LocalScale());
    for (const Pair& p : components)
        for (const FieldInfo* field : p.type->AllFields())
            if (field->copy) field->copy(static_cast<Object*>(p.copy), static_cast<const Object*>(p.original), map);
    world.ResumeActivation();
    return copy;
}

}  // namespace spn
