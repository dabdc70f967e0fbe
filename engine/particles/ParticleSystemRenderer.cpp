/*
 * Finds the particle system beside the renderer and encloses its live particles in world space.
 * The sibling is looked up on each call, so no pointer is kept.
 */
#include "engine/particles/ParticleSystemRenderer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

ParticleSystem* ParticleSystemRenderer::particleSystem() const { return gameObject().GetComponent<ParticleSystem>(); }

Bounds ParticleSystemRenderer::WorldBounds() const {
    const ParticleSystem* ps = particleSystem();
    if (!ps || ps->particles().empty()) return Renderer::WorldBounds();
    // Starts at a real particle, because starting at the origin would stretch the box to there.
    Bounds b(ps->WorldPosition(ps->particles().front()), glm::vec3(0.0f));
    for (const Particle& p : ps->particles()) {
        const glm::vec3 at = ps->WorldPosition(p);
        // Opposite corners suffice: size 2 reaches 1 unit each way.
        b.Encapsulate(at - glm::vec3(p.size * 0.5f));
        b.Encapsulate(at + glm::vec3(p.size * 0.5f));
    }
    return b;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::ParticleSystemRenderer, [](spn::TypeBuilder<spn::ParticleSystemRenderer>& t) {
    t.Inherit<spn::Renderer>();
    t.Field("maxParticleSize", &spn::ParticleSystemRenderer::maxParticleSize);
})
