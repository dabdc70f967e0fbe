#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/GlProgram.hpp"
#include "platform/gl/GlVertexStream.hpp"
#include "platform/text/TextCache.hpp"
#include "platform/text/TextRasterizer.hpp"

namespace spn {

class World;
class Graphic;
class GpuResources;
struct RenderStats;

// The UI of every canvas over the finished 3D view, canvas by canvas in drawing order:
// images (colour or sprite, filled ones cut to their share), text through SDL_ttf, each in
// its colour with the alpha of its canvas groups. Graphics inside a scroll view are clipped
// to its viewport. Consecutive quads that share a texture and clip go out in one draw.
class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool IsValid() const { return program_.IsValid(); }
    void Draw(World& world, glm::ivec2 screenSize, GpuResources& gpu, RenderStats& stats);
    const TextCache& textCache() const { return textCache_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void DrawImage(const Graphic& graphic, const std::array<glm::vec2, 4>& corners, GpuResources& gpu);
    void DrawText(const Graphic& graphic, const std::array<glm::vec2, 4>& corners);
    void Use(GLuint texture, const std::optional<glm::ivec4>& clip);
    void Flush();

    gl::GlProgram program_;
    gl::GlVertexStream stream_;
    TextRasterizer rasterizer_;
    TextCache textCache_;
    std::vector<Vertex> batch_;
    GLuint batchTexture_ = 0;
    std::optional<glm::ivec4> batchClip_;
    RenderStats* stats_ = nullptr;
};

}  // namespace spn
