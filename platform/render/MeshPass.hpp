#pragma once
#include "platform/gl/GlProgram.hpp"

namespace spn {

class DrawList;
struct CameraPass;
struct RenderStats;
class GpuResources;

// Draws the submeshes one camera's pass lists with the lit shader: the solid ones with depth
// writes, then the blended ones (transparent or additive) over them without.
class MeshPass {
public:
    MeshPass();
    bool IsValid() const { return program_.IsValid(); }
    void Draw(const DrawList& list, const CameraPass& pass, GpuResources& gpu, RenderStats& stats);

private:
    gl::GlProgram program_;
};

}  // namespace spn
