#pragma once
#include "platform/gl/GlProgram.hpp"

namespace spn {

struct CameraView;
struct FrameScene;
struct SceneLighting;
struct RenderStats;
class GpuResources;

// Draws the mesh renderers one camera sees, every submesh with its material slot: opaque
// and cutout surfaces front to back, then transparent and additive ones back to front.
class MeshPass {
public:
    MeshPass();
    bool IsValid() const { return program_.IsValid(); }
    void Draw(const CameraView& view, const FrameScene& scene, const SceneLighting& lighting, GpuResources& gpu,
              RenderStats& stats);

private:
    gl::GlProgram program_;
};

}  // namespace spn
