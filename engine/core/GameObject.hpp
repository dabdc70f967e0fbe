#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentFactory.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace spn {

class World;

// A scene object: name, tag, layer, active flag, a transform and components.
// Created and destroyed through its World.
class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void SetLayer(int layer);  // clamped to 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    // The scene this object belongs to (objects surviving loads have their own).
    int sceneId() const { return sceneId_; }
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(AddComponent(MakeComponent<T>(arena_, std::forward<Args>(args)...)));
    }
    // One made by a registered type's factory, in this object's world.
    Component& AddComponent(const ComponentFactory& make) { return AddComponent(make(arena_)); }
    Component& AddComponent(std::unique_ptr<Component> component);

    // Components in the order they were added; the transform comes first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyPending_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    // Visits this object and its descendants depth first while the visitor returns true.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!visit(*this)) return false;
        for (Transform* child : transform_->Children())
            if (!child->gameObject().VisitSubtree(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class World;
    friend struct WorldInvariantsAccess;
    GameObject(World& world, std::string name, int sceneId);

    World* world_;
    ObjectArena* arena_;  // the world's
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    int sceneId_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept by the world as objects and parents change
    bool destroyPending_ = false;
    size_t worldIndex_ = 0;      // in the world's list of objects
    int32_t awaitingSlot_ = -1;  // in the world's list of objects waiting for activation
    uint32_t refreshedIn_ = 0;   // the world's activation pass that last brought it up to date
};

}  // namespace spn
