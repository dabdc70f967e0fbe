/*
 * Turns one system's particles into loose triangles in world space. Those in front of the camera
 * are gathered with their depth, sorted if asked, then written as quads spanned by the camera's
 * right and up axes. The gathered list points into the system's particles, so its entries serve
 * within one call only.
 */
#include "engine/render/ParticleBillboards.hpp"

#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CameraView.hpp"

namespace spn {

int ParticleBillboards::Append(const CameraView& view, const ParticleSystemRenderer& renderer,
                               const ParticleSystem& system, bool backToFront, std::vector<BillboardVertex>& out) {
    order_.clear();
    for (const Particle& p : system.particles()) {
        const glm::vec3 world = system.WorldPosition(p);
        const float depth = view.Depth(world);
        // This also drops a depth of exactly 0, and NaN, which would break the sort's ordering.
        if (depth > 0.0f) order_.push_back({&p, world, depth});
    }
    if (backToFront)
        std::sort(order_.begin(), order_.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });

    const float tanHalfFov = std::tan(glm::radians(view.camera->fieldOfView) * 0.5f);
    const float maxShare = renderer.maxParticleSize;
    for (const Sorted& s : order_) {
        float size = s.particle->size;
        // At that depth the view is 2 * depth * tan(fov / 2) high. With a 60 degree field, depth 2
        // and a share of 0.5, the cap is about 1.15. A share of 0 or less means no cap.
        if (maxShare > 0.0f) size = std::min(size, maxShare * 2.0f * s.depth * tanHalfFov);
        const float half = size * 0.5f;
        const float angle = glm::radians(s.particle->rotation);
        const float c = std::cos(angle), sn = std::sin(angle);
        const glm::vec3 right = (view.right * c + view.up * sn) * half;
        const glm::vec3 up = (view.up * c - view.right * sn) * half;
        const glm::vec4 colour = s.particle->color;
        const BillboardVertex a{s.world - right - up, {0, 0}, colour};
        const BillboardVertex b{s.world + right - up, {1, 0}, colour};
        const BillboardVertex cc{s.world + right + up, {1, 1}, colour};
        const BillboardVertex d{s.world - right + up, {0, 1}, colour};
        out.insert(out.end(), {a, b, cc, a, cc, d});
    }
    return static_cast<int>(order_.size());
}

}  // namespace spn
