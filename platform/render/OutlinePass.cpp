/*
 * Draws each highlighted mesh twice: first into the stencil only, at its true size, then widened
 * and in colour wherever its own mark is absent. It counts on a stencil cleared to 0 for the
 * camera. At the end it puts the depth, cull and blend state back for the passes that follow.
 */
#include "platform/render/OutlinePass.hpp"

#include "engine/render/DrawList.hpp"
#include "platform/render/GpuResources.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/Shaders.hpp"

namespace spn {

OutlinePass::OutlinePass() : program_("outline", shaders::kOutlineVertex, shaders::kFlatFragment) {}

void OutlinePass::Draw(const DrawList& list, const CameraPass& pass, GpuResources& gpu, RenderStats& stats) {
    const auto items = list.Outlines(pass);
    if (!program_.IsValid() || items.empty()) return;
    const CameraView& view = pass.view;

    program_.Use();
    program_.Set("uViewProjection", view.viewProjection);
    // At least 1 each way, because the shader divides by this size.
    program_.Set("uViewportSize", glm::vec2(glm::max(view.viewport.z, 1), glm::max(view.viewport.w, 1)));
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glStencilMask(0xFF);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Marks run from 1 to 255 and start over, skipping the cleared value 0: the 255th object gets
    // 255 and the 256th gets 1.
    int ref = 0;
    for (const FrameScene::MeshItem* item : items) {
        const gl::GlMesh& mesh = gpu.MeshFor(item->mesh);
        if (!mesh.IsValid()) continue;
        // Each outlined object has its own mark, so neighbours' rims do not cancel out.
        ref = ref % 255 + 1;
        program_.Set("uModel", item->model);
        program_.Set("uCenter", item->bounds.center);
        mesh.Bind();

        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, ref, 0xFF);
        // With the depth test off, each pixel the mesh covers passes and is marked, even behind
        // other objects.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        program_.Set("uWidth", 0.0f);
        for (int run = 0; run < mesh.runCount(); ++run) mesh.DrawRun(run);

        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        program_.Set("uWidth", widthPixels);
        program_.Set("uColor", item->highlightColor);
        for (int run = 0; run < mesh.runCount(); ++run) mesh.DrawRun(run);
        ++stats.outlines;
    }
    glBindVertexArray(0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace spn
