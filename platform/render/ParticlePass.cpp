#include "platform/render/ParticlePass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/FrameScene.hpp"
#include "platform/render/GpuResources.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/Shaders.hpp"

namespace spn {

ParticlePass::ParticlePass()
    : program_("particles", shaders::kParticleVertex, shaders::kParticleFragment),
      stream_(sizeof(Vertex),
              {{3, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)}, {4, offsetof(Vertex, color)}}) {}

ParticlePass::~ParticlePass() = default;

void ParticlePass::Draw(const CameraView& view, const FrameScene& scene, GpuResources& gpu, RenderStats& stats) {
    if (!program_.IsValid() || scene.particles.empty()) return;
    std::vector<const FrameScene::ParticleItem*> visible;
    for (const FrameScene::ParticleItem& item : scene.particles)
        if (view.Draws(item.layer, item.bounds)) visible.push_back(&item);
    if (visible.empty()) return;
    std::stable_sort(visible.begin(), visible.end(), [&](const auto* a, const auto* b) {
        return view.Depth(a->bounds.center) > view.Depth(b->bounds.center);
    });

    program_.Use();
    program_.Set("uViewProjection", view.viewProjection);
    program_.Set("uTexture", 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    stream_.Bind();

    const float tanHalfFov = std::tan(glm::radians(view.camera->fieldOfView) * 0.5f);
    struct Sorted {
        const Particle* particle;
        glm::vec3 world;
        float depth;
    };
    std::vector<Sorted> order;
    for (const FrameScene::ParticleItem* item : visible) {
        const Material* material = item->renderer->material();
        const bool additive = material && material->renderMode == RenderMode::Additive;
        order.clear();
        for (const Particle& p : item->system->particles()) {
            const glm::vec3 world = item->system->WorldPosition(p);
            const float depth = view.Depth(world);
            if (depth > 0.0f) order.push_back({&p, world, depth});
        }
        // Additive light does not care about order; blended puffs do.
        if (!additive)
            std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });

        vertices_.clear();
        vertices_.reserve(order.size() * 6);
        const float maxShare = item->renderer->maxParticleSize;
        for (const Sorted& s : order) {
            float size = s.particle->size;
            // No particle grows past its share of the view height, however close it comes.
            if (maxShare > 0.0f) size = std::min(size, maxShare * 2.0f * s.depth * tanHalfFov);
            const float half = size * 0.5f;
            const float angle = glm::radians(s.particle->rotation);
            const float c = std::cos(angle), sn = std::sin(angle);
            const glm::vec3 right = (view.right * c + view.up * sn) * half;
            const glm::vec3 up = (view.up * c - view.right * sn) * half;
            const glm::vec4 colour = s.particle->color;
            const Vertex a{s.world - right - up, {0, 0}, colour};
            const Vertex b{s.world + right - up, {1, 0}, colour};
            const Vertex cc{s.world + right + up, {1, 1}, colour};
            const Vertex d{s.world - right + up, {0, 1}, colour};
            vertices_.insert(vertices_.end(), {a, b, cc, a, cc, d});
        }
        if (vertices_.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const bool textured = material && material->mainTexture;
        program_.Set("uHasTexture", textured ? 1 : 0);
        program_.Set("uColor", material ? material->color : glm::vec4(1.0f));
        gpu.TextureFor(textured ? material->mainTexture : nullptr).Bind(0);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
        stats.particles += static_cast<int>(order.size());
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace spn
