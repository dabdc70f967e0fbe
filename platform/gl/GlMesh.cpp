/*
 * Turns an engine mesh into GL buffers and draws it one submesh at a time. Upload interleaves the
 * vertex data, filling in streams whose length doesn't match, copies the usable triangles into one
 * index list and notes each submesh's range in runs_, then passes to UploadSkin for the joint
 * stream. The vertex array records the attribute layout and the index buffer, so drawing is Bind
 * followed by DrawRun for each run. The object owns its GL names, and they move with it. Upload,
 * drawing and destruction all need a current GL context.
 */
#include "platform/gl/GlMesh.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include "engine/render/Mesh.hpp"

namespace spn::gl {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

// A skinned mesh's second stream: the four joints (integers to the shader) and their weights.
struct SkinVertex {
    glm::u8vec4 joints;
    glm::vec4 weights;
};

constexpr GLuint kJointsAttribute = 4;
constexpr GLuint kWeightsAttribute = 5;

// Sums the face normals around each vertex and normalises the sums. The cross products aren't
// normalised first, so their length, twice the triangle's area, lets large faces weigh more. Only
// vertices sharing an index are smoothed together; duplicated positions keep a hard edge.
std::vector<glm::vec3> SmoothNormals(const Mesh& mesh) {
    std::vector<glm::vec3> normals(mesh.vertices.size(), glm::vec3(0.0f));
    // Testing i + 2 rather than size - 2 keeps an empty list from wrapping around, and skips one
    // or two leftover indices at the end.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a >= normals.size() || b >= normals.size() || c >= normals.size()) continue;
        // Clockwise front faces in a left-handed world: (b-a) x (c-a) points out of the front.
        const glm::vec3 n = glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the product is (0,0,-1), towards a viewer who
        // looks along +z.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A vertex used by no triangle, or only by degenerate ones, has a zero sum. Normalising that
    // would give NaN, so it points up instead.
    for (glm::vec3& n : normals) n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
    return normals;
}

}  // namespace

GlMesh::~GlMesh() { Release(); }

// Taking the names and leaving 0 behind means the source's destructor deletes nothing that now
// belongs here.
GlMesh::GlMesh(GlMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vertexBuffer_(std::exchange(other.vertexBuffer_, 0)),
      indexBuffer_(std::exchange(other.indexBuffer_, 0)),
      skinBuffer_(std::exchange(other.skinBuffer_, 0)),
      vertexBytes_(other.vertexBytes_),
      indexBytes_(other.indexBytes_),
      indexCount_(other.indexCount_),
      skinned_(other.skinned_),
      runs_(std::move(other.runs_)) {}

GlMesh& GlMesh::operator=(GlMesh&& other) noexcept {
    // Without this test a self-move would delete the very buffers it is about to keep.
    if (this != &other) {
        Release();
        vao_ = std::exchange(other.vao_, 0);
        vertexBuffer_ = std::exchange(other.vertexBuffer_, 0);
        indexBuffer_ = std::exchange(other.indexBuffer_, 0);
        skinBuffer_ = std::exchange(other.skinBuffer_, 0);
        vertexBytes_ = other.vertexBytes_;
        indexBytes_ = other.indexBytes_;
        indexCount_ = other.indexCount_;
        skinned_ = other.skinned_;
        runs_ = std::move(other.runs_);
    }
    return *this;
}

// Zeroing the names makes a second call harmless and makes the next Upload generate new objects.
void GlMesh::Release() {
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
    if (skinBuffer_ != 0) glDeleteBuffers(1, &skinBuffer_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    vao_ = vertexBuffer_ = indexBuffer_ = skinBuffer_ = 0;
}

void GlMesh::Upload(const Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    // Given normals are used only when there is one per vertex. The computed ones live in a local
    // of their own because the reference below must stay valid through the copy loop.
    const std::vector<glm::vec3> computed = mesh.normals.size() == n ? std::vector<glm::vec3>() : SmoothNormals(mesh);
    const std::vector<glm::vec3>& normals = mesh.normals.size() == n ? mesh.normals : computed;
    std::vector<Vertex> vertices(n);
    for (size_t i = 0; i < n; ++i) {
        vertices[i].position = mesh.vertices[i];
        vertices[i].normal = normals[i];
        vertices[i].uv = mesh.uv.size() == n ? mesh.uv[i] : glm::vec2(0.0f);
        vertices[i].color = mesh.colors.size() == n ? mesh.colors[i] : glm::vec4(1.0f);
    }
    // Indices past the vertices would read outside the buffer: drop those triangles.
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    runs_.clear();
    // Copies one index range without its bad triangles. Runs are positions in the filtered list,
    // not in the mesh: if the first submesh has 6 indices and one triangle is dropped, its run is
    // {0, 3} and the next one starts at 3.
    auto addRun = [&](size_t start, size_t count) {
        Run run{static_cast<int>(indices.size()), 0};
        // The range is cut at the end of the mesh's indices and to whole triangles: a count of 7
        // from 0 takes the triangles at 0 and 3 and stops at 6.
        for (size_t i = start; i + 2 < start + count && i + 2 < mesh.indices.size(); i += 3) {
            const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            indices.insert(indices.end(), {a, b, c});
            run.indexCount += 3;
        }
        // An empty run is stored too, so that run numbers keep matching submesh numbers.
        runs_.push_back(run);
    };
    if (mesh.subMeshes.empty())
        addRun(0, mesh.indices.size());
    else
        for (const SubMesh& sub : mesh.subMeshes)
            addRun(static_cast<size_t>(std::max(0, sub.indexStart)), static_cast<size_t>(std::max(0, sub.indexCount)));
    indexCount_ = static_cast<int>(indices.size());

    // The layout is set once. Each attribute pointer captures the array buffer bound at that
    // moment, and the vertex array also remembers the index buffer, so both must be bound before
    // the pointers are set.
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        // Binding the vertex array brings its index buffer back, but GL_ARRAY_BUFFER isn't part of
        // that state and has to be bound by hand.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    }
    const size_t vertexBytes = vertices.size() * sizeof(Vertex);
    const size_t indexBytes = indices.size() * sizeof(uint32_t);
    if (vertexBytes == vertexBytes_)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    else
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(), GL_STATIC_DRAW);
    if (indexBytes == indexBytes_)
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices.data());
    else
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices.data(), GL_STATIC_DRAW);
    vertexBytes_ = vertexBytes;
    indexBytes_ = indexBytes;
    // Must come before the vertex array is unbound, since the skin attributes are recorded in it.
    UploadSkin(mesh);
    glBindVertexArray(0);
}

void GlMesh::UploadSkin(const Mesh& mesh) {
    const size_t n = mesh.vertices.size();
    skinned_ = mesh.isSkinned() && mesh.boneIndices.size() == n && mesh.boneWeights.size() == n;
    // A mesh may lose its skin between uploads. The attributes are switched off so that drawing no
    // longer reads the old joint stream, which may be shorter than the new vertices.
    if (!skinned_) {
        glDisableVertexAttribArray(kJointsAttribute);
        glDisableVertexAttribArray(kWeightsAttribute);
        return;
    }
    // A joint past the skin would read past the shader's bones: it follows the first joint.
    const auto joints = static_cast<uint8_t>(mesh.skin.joints.size());
    std::vector<SkinVertex> skin(n);
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) skin[i].joints[c] = mesh.boneIndices[i][c] < joints ? mesh.boneIndices[i][c] : 0;
        skin[i].weights = mesh.boneWeights[i];
    }
    if (skinBuffer_ == 0) glGenBuffers(1, &skinBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, skinBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)), skin.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(SkinVertex));
    glEnableVertexAttribArray(kJointsAttribute);
    // The integer form of the call keeps the joints as integers; the ordinary one would convert
    // them to floats, which an integer shader input can't take.
    glVertexAttribIPointer(kJointsAttribute, 4, GL_UNSIGNED_BYTE, stride,
                           reinterpret_cast<void*>(offsetof(SkinVertex, joints)));
    glEnableVertexAttribArray(kWeightsAttribute);
    glVertexAttribPointer(kWeightsAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SkinVertex, weights)));
}

// Expects Bind to have been called. A run number out of range or an empty run draws nothing and
// returns 0.
int GlMesh::DrawRun(int subMesh) const {
    if (subMesh < 0 || subMesh >= static_cast<int>(runs_.size())) return 0;
    const Run& run = runs_[static_cast<size_t>(subMesh)];
    if (run.indexCount <= 0) return 0;
    // With an index buffer bound the pointer argument is a byte offset: a run starting at index 3
    // begins at byte 12.
    glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(run.indexStart) * sizeof(uint32_t)));
    return run.indexCount / 3;
}

}  // namespace spn::gl
