/*
 * Forwards a component's lookups to the object that owns it, so they need that owner set;
 * SetEnabled alone copes without one.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace spn {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an owner only the flag is stored; AddComponent refreshes the component when it joins
    // an object.
    if (gameObject_) world().RefreshComponent(*this, gameObject_->activeInHierarchy());
}

}  // namespace spn
