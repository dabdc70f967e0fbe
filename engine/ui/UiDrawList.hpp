#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/TextPlacement.hpp"

namespace spn {

class Texture;
class World;

// A corner of a UI triangle: screen pixels (bottom-left origin), texture coordinate, colour.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// A label to draw. The platform turns the text into a picture (white, coverage in alpha);
// AppendQuad then lays that picture into the label's rectangle.
struct UiTextDraw {
    const std::string* text = nullptr;  // the Text component's own, until the next Build
    int pixelSize = 1;                  // the font size times the canvas's scale
    int wrapWidth = 0;                  // pixels; 0: no wrapping
    TextJustify justify = TextJustify::Left;
    glm::vec2 min{0.0f};  // the rectangle, screen pixels
    glm::vec2 size{0.0f};
    float verticalPlace = 0.0f;  // 0 bottom, 0.5 middle, 1 top

    // Two triangles showing a picture `extent` pixels large: justified across the rectangle,
    // placed in its height, on whole pixels so glyphs stay sharp.
    void AppendQuad(glm::vec2 extent, const glm::vec4& colour, std::vector<UiVertex>& out) const;
};

// One graphic of the UI, in drawing order.
struct UiDraw {
    std::optional<glm::ivec4> clip;  // pixels: x, y, width, height; none when not clipped
    glm::vec4 color{1.0f};           // with the alpha of the canvas groups above
    // An image: its triangles in UiDrawList::Vertices, over its sprite (none: plain white).
    std::shared_ptr<Texture> texture;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // A text, instead of an image.
    std::optional<UiTextDraw> text;
};

// What the renderer decides about the UI of a frame, without GL: the graphics of every
// canvas, back to front, as image triangles (filled ones cut to their share) or labels to
// lay out, each in its colour with group alpha, clipped to the scroll views it lies in.
// Invisible graphics (alpha 0, an empty fill or text) are left out. Building lays the
// canvases out.
class UiDrawList {
public:
    void Build(World& world);
    // Draws of no canvas, for the platform's own overlays (the frame-time overlay): a plain
    // rectangle, and a line of text at the top left of its rectangle, which must outlive the
    // list's next use. Pixels from the bottom left.
    void Clear();
    void AddRect(glm::vec2 min, glm::vec2 size, const glm::vec4& color);
    void AddText(const std::string& text, int pixelSize, glm::vec2 min, glm::vec2 size, const glm::vec4& color);

    const std::vector<UiDraw>& draws() const { return draws_; }
    std::span<const UiVertex> Vertices(const UiDraw& draw) const {
        return std::span<const UiVertex>(vertices_).subspan(draw.firstVertex, draw.vertexCount);
    }
    // Root canvases that are on.
    int canvases() const { return canvases_; }

private:
    std::vector<UiDraw> draws_;
    std::vector<UiVertex> vertices_;
    int canvases_ = 0;
};

}  // namespace spn
