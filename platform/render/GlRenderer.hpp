#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "platform/render/GpuResources.hpp"
#include "platform/render/MeshPass.hpp"
#include "platform/render/OutlinePass.hpp"
#include "platform/render/ParticlePass.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/UiPass.hpp"

namespace spn {

class World;

// Draws what the world holds into the current GL framebuffer: every enabled camera in depth
// order, each in its viewport with its clear flags, culling mask and layer distances
// (meshes, particles, outlines), then the UI of every canvas on top. Reads the engine's
// components each frame and keeps nothing of the game's, only GPU copies of assets.
// Needs a current GL context for its whole life.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool IsValid() const;
    void Render(World& world, glm::ivec2 framebufferSize);

    const RenderStats& stats() const { return stats_; }
    GpuResources& gpu() { return gpu_; }
    const TextCache& textCache() const { return ui_.textCache(); }

private:
    GpuResources gpu_;
    MeshPass meshes_;
    ParticlePass particles_;
    OutlinePass outlines_;
    UiPass ui_;
    RenderStats stats_;
    int64_t frame_ = 0;
};

}  // namespace spn
