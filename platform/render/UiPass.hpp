#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiDrawList.hpp"
#include "platform/gl/GlProgram.hpp"
#include "platform/gl/GlVertexStream.hpp"
#include "platform/text/TextCache.hpp"
#include "platform/text/TextRasterizer.hpp"

namespace spn {

class GpuResources;
struct RenderStats;

// The UI draw list over the finished 3D view: image triangles over their sprites, texts as
// pictures made through SDL_ttf and laid in as the list says, each clipped as listed.
// Consecutive triangles that share a texture and clip go out in one draw.
class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool IsValid() const { return program_.IsValid(); }
    void Draw(const UiDrawList& list, glm::ivec2 screenSize, GpuResources& gpu, RenderStats& stats);
    const TextCache& textCache() const { return textCache_; }

private:
    void Use(GLuint texture, const std::optional<glm::ivec4>& clip);
    void Flush();

    gl::GlProgram program_;
    gl::GlVertexStream stream_;
    TextRasterizer rasterizer_;
    TextCache textCache_;
    std::vector<UiVertex> batch_;
    GLuint batchTexture_ = 0;
    std::optional<glm::ivec4> batchClip_;
    RenderStats* stats_ = nullptr;
};

}  // namespace spn
