/*
 * Draws the UI list in order, gathering neighbouring draws that share a texture and a clip
 * rectangle into one batch. Draw walks the list, Use closes the batch when either changes, and
 * Flush uploads and draws what was gathered. Only neighbours are merged, since later UI must cover
 * earlier UI: textures A, B, A make three draw calls. Flush counts through a stats pointer that is
 * set only while Draw runs.
 */
#include "platform/render/UiPass.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/render/GpuResources.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/Shaders.hpp"

namespace spn {

UiPass::UiPass()
    : program_("ui", shaders::kUiVertex, shaders::kUiFragment),
      stream_(sizeof(UiVertex),
              {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)}, {4, offsetof(UiVertex, color)}}),
      textCache_(rasterizer_) {}

UiPass::~UiPass() = default;

void UiPass::Use(GLuint texture, const std::optional<glm::ivec4>& clip) {
    if (texture == batchTexture_ && clip == batchClip_) return;
    // The gathered vertices belong to the old texture and clip, so they must be drawn before
    // either is replaced.
    Flush();
    batchTexture_ = texture;
    batchClip_ = clip;
}

void UiPass::Flush() {
    if (batch_.empty()) return;
    if (batchClip_) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor refuses negative sizes and would keep the old rectangle; 0 clips everything
        // away.
        glScissor(batchClip_->x, batchClip_->y, std::max(0, batchClip_->z), std::max(0, batchClip_->w));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(UiVertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    // Two triangles make a quad, so 18 vertices count as 3.
    stats_->uiQuads += static_cast<int>(batch_.size() / 6);
    batch_.clear();
}

void UiPass::Draw(const UiDrawList& list, glm::ivec2 screenSize, GpuResources& gpu, RenderStats& stats) {
    // Runs ahead of the early returns, so the text cache hears of frames without UI too.
    textCache_.BeginFrame();
    if (!program_.IsValid()) return;
    stats.canvases = list.canvases();
    if (list.draws().empty()) return;
    stats_ = &stats;
    const int64_t rasterizedBefore = textCache_.rasterized();

    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 x
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uScreenSize", glm::vec2(screenSize));
    program_.Set("uTexture", 0);
    stream_.Bind();
    batchTexture_ = 0;
    batchClip_.reset();

    for (const UiDraw& draw : list.draws()) {
        if (draw.text) {
            const UiTextDraw& text = *draw.text;
            const TextCache::Entry* picture = textCache_.Get(*text.text, text.pixelSize, text.wrapWidth, text.justify);
            // Text without a picture adds nothing and leaves the open batch alone.
            if (!picture) continue;
            Use(picture->texture.id(), draw.clip);
            text.AppendQuad({static_cast<float>(picture->width), static_cast<float>(picture->height)}, draw.color,
                            batch_);
        } else {
            Use(gpu.TextureFor(draw.texture).id(), draw.clip);
            const auto vertices = list.Vertices(draw);
            batch_.insert(batch_.end(), vertices.begin(), vertices.end());
        }
    }
    // No further change of texture or clip comes to close the last batch.
    Flush();

    stats.textUploads = static_cast<int>(textCache_.rasterized() - rasterizedBefore);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    stats_ = nullptr;
}

}  // namespace spn
