#pragma once
#include "platform/gl/GlProgram.hpp"

namespace spn {

class DrawList;
struct CameraPass;
struct RenderStats;
class GpuResources;

// A coloured rim around every highlighted mesh one camera's pass lists: the mesh marks its
// own pixels in the stencil buffer, then a copy pushed out from its centre is painted where
// the mark is not. The rim shows through whatever stands in front, so the object the
// player is meant to find can be found.
class OutlinePass {
public:
    OutlinePass();
    float widthPixels = 3.0f;
    void Draw(const DrawList& list, const CameraPass& pass, GpuResources& gpu, RenderStats& stats);

private:
    gl::GlProgram program_;
};

}  // namespace spn
