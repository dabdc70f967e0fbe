#pragma once
#include "platform/gl/GlProgram.hpp"
#include "platform/gl/GlVertexStream.hpp"

namespace spn {

class DrawList;
struct CameraPass;
struct RenderStats;
class GpuResources;

// The particle billboards of one camera's pass, system by system as listed, tinted by the
// material of slot 0 (its texture, or a soft round puff without one). Blended over the
// scene without writing depth.
class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void Draw(const DrawList& list, const CameraPass& pass, GpuResources& gpu, RenderStats& stats);

private:
    gl::GlProgram program_;
    gl::GlVertexStream stream_;
};

}  // namespace spn
