#include "platform/render/UiPass.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasSet.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "platform/render/GpuResources.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/Shaders.hpp"
#include "platform/render/UiClip.hpp"
#include "platform/render/UiGeometry.hpp"

namespace spn {

namespace {

TextJustify JustifyOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return TextJustify::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextJustify::Right;
        default:
            return TextJustify::Left;
    }
}

// 0 bottom, 0.5 middle, 1 top.
float VerticalPlace(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        default:
            return 0.0f;
    }
}

}  // namespace

UiPass::UiPass()
    : program_("ui", shaders::kUiVertex, shaders::kUiFragment),
      stream_(sizeof(Vertex),
              {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)}, {4, offsetof(Vertex, color)}}),
      textCache_(rasterizer_) {}

UiPass::~UiPass() = default;

void UiPass::Use(GLuint texture, const std::optional<glm::ivec4>& clip) {
    if (texture == batchTexture_ && clip == batchClip_) return;
    Flush();
    batchTexture_ = texture;
    batchClip_ = clip;
}

void UiPass::Flush() {
    if (batch_.empty()) return;
    if (batchClip_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(batchClip_->x, batchClip_->y, std::max(0, batchClip_->z), std::max(0, batchClip_->w));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    stats_->uiQuads += static_cast<int>(batch_.size() / 6);
    batch_.clear();
}

void UiPass::DrawImage(const Graphic& graphic, const std::array<glm::vec2, 4>& corners, GpuResources& gpu) {
    const glm::vec4 colour = graphic.DrawColor();
    std::vector<glm::vec2> triangles;
    GLuint texture = gpu.White().id();
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        texture = gpu.TextureFor(image->sprite).id();
        triangles = image->type == ImageType::Filled
                        ? FillTriangles(image->fillMethod, image->fillOrigin, image->fillClockwise, image->ShownFill())
                        : FillTriangles(FillMethod::Horizontal, 0, true, 1.0f);
    } else {
        triangles = FillTriangles(FillMethod::Horizontal, 0, true, 1.0f);
    }
    if (triangles.empty()) return;
    Use(texture, ClipRectOf(graphic));
    for (const glm::vec2& n : triangles) batch_.push_back({PointInRect(corners, n), n, colour});
}

void UiPass::DrawText(const Graphic& graphic, const std::array<glm::vec2, 4>& corners) {
    const auto& text = static_cast<const Text&>(graphic);
    if (text.text.empty() || text.fontSize <= 0) return;
    const Canvas* canvas = graphic.rootCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    const glm::vec2 min = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    const glm::vec2 max = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    const glm::vec2 size = max - min;
    const int wrap = size.x >= 1.0f ? static_cast<int>(size.x) : 0;
    const TextJustify justify = JustifyOf(text.alignment);
    const TextCache::Entry* picture = textCache_.Get(text.text, pixelSize, wrap, justify);
    if (!picture) return;
    const glm::vec2 extent(static_cast<float>(picture->width), static_cast<float>(picture->height));
    glm::vec2 at;
    at.x = justify == TextJustify::Left     ? min.x
           : justify == TextJustify::Center ? min.x + (size.x - extent.x) * 0.5f
                                            : max.x - extent.x;
    at.y = min.y + (size.y - extent.y) * VerticalPlace(text.alignment);
    at = glm::floor(at + 0.5f);  // whole pixels keep glyphs sharp
    Use(picture->texture.id(), ClipRectOf(graphic));
    const glm::vec4 colour = graphic.DrawColor();
    const Vertex a{at, {0, 0}, colour};
    const Vertex b{{at.x, at.y + extent.y}, {0, 1}, colour};
    const Vertex c{at + extent, {1, 1}, colour};
    const Vertex d{{at.x + extent.x, at.y}, {1, 0}, colour};
    batch_.insert(batch_.end(), {a, b, c, a, c, d});
}

void UiPass::Draw(World& world, glm::ivec2 screenSize, GpuResources& gpu, RenderStats& stats) {
    textCache_.BeginFrame();
    CanvasSet* canvases = world.TryGet<CanvasSet>();
    if (!canvases || !program_.IsValid()) return;
    const std::vector<Graphic*> graphics = canvases->DrawList();
    stats.canvases = static_cast<int>(canvases->RootCanvases().size());
    if (graphics.empty()) return;
    stats_ = &stats;
    const int64_t rasterizedBefore = textCache_.rasterized();

    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("uScreenSize", glm::vec2(screenSize));
    program_.Set("uTexture", 0);
    stream_.Bind();
    batchTexture_ = 0;
    batchClip_.reset();

    for (Graphic* graphic : graphics) {
        RectTransform* rect = graphic->rectTransform();
        if (!rect) continue;
        if (graphic->DrawColor().a <= 0.0f) continue;
        const std::array<glm::vec2, 4> corners = rect->WorldCorners();
        if (dynamic_cast<const Text*>(graphic))
            DrawText(*graphic, corners);
        else
            DrawImage(*graphic, corners, gpu);
    }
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
