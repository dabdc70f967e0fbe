#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include "engine/assets/Asset.hpp"
#include "engine/render/Bounds.hpp"
#include "engine/render/Texture.hpp"

namespace spn {

// A run of the index list drawn with one material slot of the renderer.
struct SubMesh {
    int indexStart = 0;
    int indexCount = 0;
    // The base colour texture the model's file gives it; drawn where the slot's material has
    // no texture of its own. Null: none.
    std::shared_ptr<Texture> baseColorTexture;
};

// The joints a skinned mesh's vertices follow. A joint is named after a bone of the skeleton
// or a humanoid role ("LeftHand"), and found on the character by that name (see
// SkinnedMeshRenderer); its inverse bind matrix takes the mesh, as it was modelled, into the
// joint's space at that time.
struct MeshSkin {
    std::vector<std::string> joints;
    std::vector<glm::mat4> inverseBindMatrices;  // one per joint

    // What one draw can carry (the vertex shader's bone array).
    static constexpr int kMaxJoints = 48;
};

// Triangles in the object's local space. Conventions (left-handed world):
// - front faces wind clockwise seen from outside (a GL renderer sets glFrontFace(GL_CW));
// - uv (0,0) is the bottom-left of a texture, matching Texture's bottom-up rows;
// - normals, uv and colors are empty or one per vertex.
// Mesh assets come from glTF files (.gltf/.glb) or are built in ("builtin:cube", see
// PrimitiveMeshes.hpp). Code may change a mesh; MarkChanged() tells the renderer to upload it again.
class Mesh : public Asset {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    // Skinned meshes only, one per vertex: four joints of `skin` and their weights (summing to 1).
    std::vector<glm::u8vec4> boneIndices;
    std::vector<glm::vec4> boneWeights;
    MeshSkin skin;
    std::vector<uint32_t> indices;   // three per triangle
    std::vector<SubMesh> subMeshes;  // at least one once the mesh has triangles
    Bounds bounds;                   // of the vertices, local space
    uint64_t version = 0;            // bumped by MarkChanged

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    bool isSkinned() const { return !skin.joints.empty() && !boneWeights.empty(); }
    // The indices of one submesh; empty for an index out of range.
    std::span<const uint32_t> SubMeshIndices(int subMesh) const;

    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted); shared vertices share a normal.
    void RecalculateNormals();
    // One submesh over every index when none is set.
    void EnsureSubMesh();
    // Checks indices and per-vertex arrays; on a problem fills `error` and returns false.
    bool Validate(std::string* error) const;
    void MarkChanged() { ++version; }
};

// Reads a .gltf or .glb file: every mesh the default scene's nodes reach, baked with the node
// transforms into one mesh, one submesh per primitive (triangles only). glTF is right-handed
// with anticlockwise front faces: x is negated to fit our axes, triangles are turned round to
// our clockwise winding, and v is flipped to our bottom-left uv origin. A skinned file (every
// mesh on one skin, at most MeshSkin::kMaxJoints joints) keeps its vertices where they were
// modelled, as glTF asks, with four joints and weights each. Base colour textures embedded
// in the file come with their submeshes.
// On failure returns null and fills `error` with the reason.
std::shared_ptr<Mesh> LoadGltfMesh(const std::filesystem::path& file, std::string* error);
// The same from bytes already read; `baseDir` resolves external buffers of a .gltf.
std::shared_ptr<Mesh> LoadGltfMeshFromMemory(std::span<const unsigned char> bytes, bool binary,
                                             const std::filesystem::path& baseDir, std::string* error);

}  // namespace spn
