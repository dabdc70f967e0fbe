#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/GlProgram.hpp"
#include "platform/gl/GlVertexStream.hpp"

namespace spn {

struct CameraView;
struct FrameScene;
struct RenderStats;
class GpuResources;

// Particles as quads facing the camera, tinted by each particle's colour and the material
// of slot 0 (its texture, or a soft round puff without one). Blended over the scene
// without writing depth, farthest first.
class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    void Draw(const CameraView& view, const FrameScene& scene, GpuResources& gpu, RenderStats& stats);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    gl::GlProgram program_;
    gl::GlVertexStream stream_;
    std::vector<Vertex> vertices_;
};

}  // namespace spn
