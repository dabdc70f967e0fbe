#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/DrawList.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "platform/render/GpuResources.hpp"
#include "platform/render/MeshPass.hpp"
#include "platform/render/OutlinePass.hpp"
#include "platform/render/ParticlePass.hpp"
#include "platform/render/RenderStats.hpp"
#include "platform/render/UiPass.hpp"

namespace spn {

class World;

// Draws what the world holds into the current GL framebuffer: the engine's draw lists of the
// frame turned into GL calls, camera pass by camera pass (meshes, particles, outlines) in
// each camera's viewport after its clear, then the UI on top. Keeps nothing of the game's,
// only GPU copies of assets. Needs a current GL context for its whole life.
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
    DrawList drawList_;
    UiDrawList uiList_;
    GpuResources gpu_;
    MeshPass meshes_;
    ParticlePass particles_;
    OutlinePass outlines_;
    UiPass ui_;
    RenderStats stats_;
    int64_t frame_ = 0;
};

}  // namespace spn
