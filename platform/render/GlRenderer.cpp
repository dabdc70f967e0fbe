/*
 * Builds the frame's mesh and UI lists from the world, clears the whole framebuffer, then runs
 * each camera's clear and passes before the UI goes over everything. The passes share one set of
 * GPU copies and one stats record, reset at the start of a frame. A pass must leave depth writes
 * on, because the next camera's clear obeys that mask.
 */
#include "platform/render/GlRenderer.hpp"

#include <algorithm>

#include "platform/gl/Gl.hpp"

namespace spn {

namespace {
constexpr int kSweepEveryFrames = 120;
}

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::IsValid() const { return meshes_.IsValid() && ui_.IsValid(); }

void GlRenderer::Render(World& world, glm::ivec2 framebufferSize) {
    stats_ = RenderStats{};
    drawList_.Build(world);
    uiList_.Build(world);
    // A framebuffer of 0x0 becomes 1x1, as the UI shader divides by this size.
    const glm::ivec2 size = glm::max(framebufferSize, glm::ivec2(1));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor test and the write masks, so state left by earlier drawing must
    // not narrow it.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // What no camera covers stays black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // GLES has only the float form, desktop GL 3.3 only the double one.
    if (epoxy_is_desktop_gl())
        glClearDepth(1.0);
    else
        glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    for (const CameraPass& pass : drawList_.cameras()) {
        const glm::ivec4 viewport = pass.view.viewport;
        ++stats_.cameras;
        glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
        // The viewport does not limit glClear, only the scissor does; without it one camera's
        // clear would wipe the others' pictures.
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
        GLbitfield clear = GL_STENCIL_BUFFER_BIT;  // outlines need a clean stencil whatever the flags
        if (pass.clearColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
        glClear(clear);
        meshes_.Draw(drawList_, pass, gpu_, stats_);
        particles_.Draw(drawList_, pass, gpu_, stats_);
        outlines_.Draw(drawList_, pass, gpu_, stats_);
        glDisable(GL_SCISSOR_TEST);
    }
    stats_.culled = drawList_.culled();
    glViewport(0, 0, size.x, size.y);
    ui_.Draw(uiList_, size, gpu_, stats_);

    // Counted up before the test, so the first sweep ends frame 120.
    if (++frame_ % kSweepEveryFrames == 0) gpu_.Sweep();
}

}  // namespace spn
