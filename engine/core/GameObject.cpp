/*
 * Creates an object with its transform already in place as the first component, and reports
 * activity changes to the world. SetActive stores only the object's own flag; activeInHierarchy_
 * is left to the world's refresh.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace spn {

GameObject::GameObject(World& world, std::string objectName, int sceneId)
    : name(std::move(objectName)), world_(&world), arena_(&world.arena_), sceneId_(sceneId) {
    // Most objects get a few components; one buffer for them from the start.
    components_.reserve(4);
    auto transform = std::unique_ptr<Transform>(new (arena_->PoolFor<Transform>()) Transform());
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    world_->RefreshActivation(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    arena_->GiveToken(*component);
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Comes last, so that the world meets a component that already has its owner, its token and
    // its place in the list.
    world_->RefreshComponent(ref, activeInHierarchy_);
    return ref;
}

}  // namespace spn
