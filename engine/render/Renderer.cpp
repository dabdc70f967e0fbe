/*
 * Manages the material in slot 0, which stays shared until InstanceMaterial swaps in a private
 * clone, and registers the fields for reflection.
 */
#include "engine/render/Renderer.hpp"

#include "engine/core/Transform.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // The function returns a reference, so the no-slot case needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
    instanced_.reset();
}

Material* Renderer::InstanceMaterial() {
    if (materials.empty() || !materials.front()) return nullptr;
    // `materials` is public, so slot 0 may have been replaced since; the old clone then no longer
    // counts.
    if (instanced_ && materials.front() == instanced_) return instanced_.get();
    instanced_ = materials.front()->Clone();
    materials.front() = instanced_;
    return instanced_.get();
}

Bounds Renderer::WorldBounds() const { return Bounds(transform().Position(), glm::vec3(0.0f)); }

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Renderer, [](spn::TypeBuilder<spn::Renderer>& t) {
    t.Field("materials", &spn::Renderer::materials);
    t.Field("shadowCasting", &spn::Renderer::shadowCasting);
    t.Field("receiveShadows", &spn::Renderer::receiveShadows);
})
