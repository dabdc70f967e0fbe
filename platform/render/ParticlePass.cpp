/*
 * Streams each particle system's ready-made triangles into one vertex buffer and draws them
 * straight away. Systems go in list order, since the result of alpha blending depends on it. With
 * nothing listed, the pass returns before it touches any GL state.
 */
#include "platform/render/ParticlePass.hpp"

#include <cstddef>

#include "engine/render/DrawList.hpp"
#include "engine/render/Material.hpp"
#include "platform/render/GpuResources.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/Shaders.hpp"

namespace spn {

// The order and float counts match locations 0, 1 and 2 of the particle vertex shader.
ParticlePass::ParticlePass()
    : program_("particles", shaders::kParticleVertex, shaders::kParticleFragment),
      stream_(sizeof(BillboardVertex), {{3, offsetof(BillboardVertex, position)},
                                        {2, offsetof(BillboardVertex, uv)},
                                        {4, offsetof(BillboardVertex, color)}}) {}

ParticlePass::~ParticlePass() = default;

void ParticlePass::Draw(const DrawList& list, const CameraPass& pass, GpuResources& gpu, RenderStats& stats) {
    const auto draws = list.Particles(pass);
    if (!program_.IsValid() || draws.empty()) return;

    program_.Use();
    program_.Set("uViewProjection", pass.view.viewProjection);
    program_.Set("uTexture", 0);
    glEnable(GL_DEPTH_TEST);
    // Solid things in front still hide particles, but if quads wrote depth, the faint edges of one
    // would cut holes in those drawn later behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    stream_.Bind();

    for (const ParticleDraw& draw : draws) {
        const auto vertices = list.Vertices(draw);
        // Replaces the buffer's whole content for each system, so each draw starts at vertex 0.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
        if (draw.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const Material* material = draw.material;
        const bool textured = material && material->mainTexture;
        program_.Set("uHasTexture", textured ? 1 : 0);
        // White when there is no material, so the vertex colours show unchanged.
        program_.Set("uColor", material ? material->color : glm::vec4(1.0f));
        gpu.TextureFor(textured ? material->mainTexture : nullptr).Bind(0);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        stats.particles += draw.particles;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace spn
