#pragma once
#include "engine/render/Renderer.hpp"

namespace spn {

class ParticleSystem;

// Draws the particles of the ParticleSystem on the same object as camera-facing quads
// (billboards) of side `size`, tinted by each particle's colour, with material slot 0.
class ParticleSystemRenderer final : public Renderer {
public:
    float maxParticleSize = 0.5f;  // largest share of the view height one particle may cover

    // The sibling particle system; null without one.
    ParticleSystem* particleSystem() const;
    Bounds WorldBounds() const override;
};

}  // namespace spn
