#pragma once
#include <cstdint>
#include <vector>

#include "platform/gl/Gl.hpp"

namespace spn {
class Mesh;
}

namespace spn::gl {

// A mesh on the GPU: one vertex array with position, normal, uv and colour, one index
// buffer, and the submesh runs; a skinned mesh adds a stream of joints and weights
// (attributes 4 and 5). Meshes without normals get smooth ones here and meshes without
// colours draw white, so every mesh feeds the same shaders.
class GlMesh {
public:
    struct Run {
        int indexStart = 0;
        int indexCount = 0;
    };

    GlMesh() = default;
    ~GlMesh();
    GlMesh(GlMesh&& other) noexcept;
    GlMesh& operator=(GlMesh&& other) noexcept;
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Uploads (again) from the mesh; buffers of the same size are overwritten in place.
    void Upload(const Mesh& mesh);
    void Bind() const { glBindVertexArray(vao_); }
    // Draws one submesh's triangles; returns how many.
    int DrawRun(int subMesh) const;
    int runCount() const { return static_cast<int>(runs_.size()); }
    bool IsValid() const { return vao_ != 0 && indexCount_ > 0; }
    bool skinned() const { return skinned_; }

private:
    void Release();
    void UploadSkin(const Mesh& mesh);

    GLuint vao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint skinBuffer_ = 0;
    size_t vertexBytes_ = 0;
    size_t indexBytes_ = 0;
    int indexCount_ = 0;
    bool skinned_ = false;
    std::vector<Run> runs_;
};

}  // namespace spn::gl
