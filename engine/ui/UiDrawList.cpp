/*
 * Turns the graphics of the world's canvases into a flat list of draws over one shared vertex
 * array. Build takes them in the canvas set's order: a text becomes a label, anything else becomes
 * triangles whose range in the array the draw records. Labels add no vertices here; AppendQuad
 * makes theirs once the size of the text's picture is known. AddRect and AddText append to the
 * same list, so a later Build discards what they added.
 */
#include "engine/ui/UiDrawList.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasSet.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiClip.hpp"
#include "engine/ui/UiGeometry.hpp"

namespace spn {

namespace {

// Gives none for an empty string or a font size of zero or less, and Build then drops the graphic.
// A text without a root canvas is sized at scale 1.
std::optional<UiTextDraw> TextDraw(const Text& text, const std::array<glm::vec2, 4>& corners) {
    if (text.text.empty() || text.fontSize <= 0) return std::nullopt;
    const Canvas* canvas = text.rootCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    UiTextDraw out;
    out.text = &text.text;
    // Rounded to the nearest pixel but at least 1: size 14 at scale 1.5 gives 21, size 1 at scale
    // 0.2 gives 1.
    out.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    // The box around all four corners, because in a rotated rectangle corners[0] need not be the
    // lowest or leftmost.
    out.min = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
    const glm::vec2 max = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
    out.size = max - out.min;
    out.wrapWidth = out.size.x >= 1.0f ? static_cast<int>(out.size.x) : 0;
    out.justify = JustifyOf(text.alignment);
    out.verticalPlace = VerticalPlaceOf(text.alignment);
    return out;
}

}  // namespace

void UiTextDraw::AppendQuad(glm::vec2 extent, const glm::vec4& colour, std::vector<UiVertex>& out) const {
    const glm::vec2 max = min + size;
    glm::vec2 at;
    // A picture 50 wide in a rectangle 200 wide that starts at x 100 begins at 100, 175 or 250.
    // One larger than the rectangle hangs over its edge; nothing is cut here.
    at.x = justify == TextJustify::Left     ? min.x
           : justify == TextJustify::Center ? min.x + (size.x - extent.x) * 0.5f
                                            : max.x - extent.x;
    at.y = min.y + (size.y - extent.y) * verticalPlace;
    at = glm::floor(at + 0.5f);
    const UiVertex a{at, {0, 0}, colour};
    const UiVertex b{{at.x, at.y + extent.y}, {0, 1}, colour};
    const UiVertex c{at + extent, {1, 1}, colour};
    const UiVertex d{{at.x + extent.x, at.y}, {1, 0}, colour};
    out.insert(out.end(), {a, b, c, a, c, d});
}

void UiDrawList::Clear() {
    draws_.clear();
    vertices_.clear();
    canvases_ = 0;
}

void UiDrawList::AddRect(glm::vec2 min, glm::vec2 size, const glm::vec4& color) {
    UiDraw draw;
    draw.color = color;
    // Read before the insert, so it is the index of this draw's first vertex.
    draw.firstVertex = static_cast<uint32_t>(vertices_.size());
    const glm::vec2 max = min + size;
    const UiVertex a{min, {0, 0}, color}, b{{min.x, max.y}, {0, 1}, color}, c{max, {1, 1}, color},
        d{{max.x, min.y}, {1, 0}, color};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    draw.vertexCount = 6;
    draws_.push_back(std::move(draw));
}

void UiDrawList::AddText(const std::string& text, int pixelSize, glm::vec2 min, glm::vec2 size,
                         const glm::vec4& color) {
    if (text.empty() || pixelSize <= 0) return;
    UiDraw draw;
    draw.color = color;
    // wrapWidth and justify keep their defaults, so the line is not wrapped and starts at the left
    // edge.
    UiTextDraw& label = draw.text.emplace();
    label.text = &text;
    label.pixelSize = pixelSize;
    label.min = min;
    label.size = size;
    label.verticalPlace = 1.0f;
    draws_.push_back(std::move(draw));
}

void UiDrawList::Build(World& world) {
    Clear();
    CanvasSet* canvases = world.TryGet<CanvasSet>();
    // Without a canvas set the list stays empty and the canvas count 0.
    if (!canvases) return;
    const std::vector<Graphic*> graphics = canvases->DrawList();
    canvases_ = static_cast<int>(canvases->RootCanvases().size());

    for (Graphic* graphic : graphics) {
        RectTransform* rect = graphic->rectTransform();
        if (!rect) continue;
        UiDraw draw;
        draw.color = graphic->DrawColor();
        if (draw.color.a <= 0.0f) continue;
        const std::array<glm::vec2, 4> corners = rect->WorldCorners();
        if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            draw.text = TextDraw(*text, corners);
            if (!draw.text) continue;
        } else {
            const auto* image = dynamic_cast<const Image*>(graphic);
            // Amount 1 yields the whole rectangle, for images that are not Filled and for graphics
            // that are neither text nor image.
            const std::vector<glm::vec2> triangles =
                image && image->type == ImageType::Filled
                    ? FillTriangles(image->fillMethod, image->fillOrigin, image->fillClockwise, image->ShownFill())
                    : FillTriangles(FillMethod::Horizontal, 0, true, 1.0f);
            if (triangles.empty()) continue;
            if (image) draw.texture = image->sprite;
            draw.firstVertex = static_cast<uint32_t>(vertices_.size());
            // The same point is position and texture coordinate, so a partial fill uncovers the
            // sprite instead of squeezing it.
            for (const glm::vec2& n : triangles) vertices_.push_back({PointInRect(corners, n), n, draw.color});
            draw.vertexCount = static_cast<uint32_t>(triangles.size());
        }
        draw.clip = ClipRectOf(*graphic);
        draws_.push_back(std::move(draw));
    }
}

}  // namespace spn
