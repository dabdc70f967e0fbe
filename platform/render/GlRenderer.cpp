#include "platform/render/GlRenderer.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "platform/gl/Gl.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/FrameScene.hpp"
#include "platform/render/SceneLighting.hpp"

namespace spn {

namespace {
constexpr int kSweepEveryFrames = 120;
}

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

bool GlRenderer::IsValid() const { return meshes_.IsValid() && ui_.IsValid(); }

void GlRenderer::Render(World& world, glm::ivec2 framebufferSize) {
    stats_ = RenderStats{};
    const glm::ivec2 size = glm::max(framebufferSize, glm::ivec2(1));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.x, size.y);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // What no camera covers stays black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // GLES has only the float form, desktop GL 3.3 only the double one.
    if (epoxy_is_desktop_gl()) glClearDepth(1.0);
    else glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const FrameScene scene = FrameScene::Of(world);
    const SceneLighting lighting = SceneLighting::Of(world);
    for (const Camera* camera : Camera::AllCameras(world)) {
        const CameraView view = CameraView::Of(*camera);
        if (view.viewport.z <= 0 || view.viewport.w <= 0) continue;
        ++stats_.cameras;
        glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
        GLbitfield clear = GL_STENCIL_BUFFER_BIT;  // outlines need a clean stencil whatever the flags
        switch (camera->clearFlags) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor: {
                const glm::vec4 c = camera->backgroundColor;
                glClearColor(c.r, c.g, c.b, 1.0f);
                clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
                break;
            }
            case CameraClearFlags::Depth:
                clear |= GL_DEPTH_BUFFER_BIT;
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        glClear(clear);
        meshes_.Draw(view, scene, lighting, gpu_, stats_);
        particles_.Draw(view, scene, gpu_, stats_);
        outlines_.Draw(view, scene, gpu_, stats_);
        glDisable(GL_SCISSOR_TEST);
    }
    glViewport(0, 0, size.x, size.y);
    ui_.Draw(world, size, gpu_, stats_);

    if (++frame_ % kSweepEveryFrames == 0) gpu_.Sweep();
}

}  // namespace spn
