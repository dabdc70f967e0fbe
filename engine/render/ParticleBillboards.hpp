#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace spn {

struct CameraView;
struct Particle;
class ParticleSystem;
class ParticleSystemRenderer;

// A corner of a particle's quad: world position, texture coordinate, the particle's colour.
struct BillboardVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// The particles of one system as quads facing one camera, two triangles each, turned by the
// particle's rotation about the view axis. Particles behind the camera are left out, and no
// particle grows past the renderer's share of the view height, however close it comes.
class ParticleBillboards {
public:
    // Appends the quads to `out`: farthest first when `backToFront` (blended puffs), else in
    // the system's order (additive light does not care). Returns how many particles it drew.
    int Append(const CameraView& view, const ParticleSystemRenderer& renderer, const ParticleSystem& system,
               bool backToFront, std::vector<BillboardVertex>& out);

private:
    struct Sorted {
        const Particle* particle;
        glm::vec3 world;
        float depth;
    };
    std::vector<Sorted> order_;  // kept between calls for its room
};

}  // namespace spn
