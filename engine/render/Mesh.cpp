/*
 * Computes a mesh's derived data, checks its arrays, and connects built-in shapes and glTF files
 * to the asset loader. Vertices and indices are the source: bounds, normals and the default
 * submesh are worked out from them and go stale until recomputed. A mesh read from a file must
 * pass Validate before the loader returns it; a built-in one is returned as made.
 */
#include "engine/render/Mesh.hpp"

#include <string>

#include <glm/gtx/compatibility.hpp>

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/render/PrimitiveMeshes.hpp"

namespace spn {

// The span looks into `indices`, so it is good only until that vector changes. Widening the start
// to size_t before adding keeps two large ints from overflowing in the range check.
std::span<const uint32_t> Mesh::SubMeshIndices(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return {};
    const SubMesh& s = subMeshes[static_cast<size_t>(subMesh)];
    if (s.indexStart < 0 || s.indexCount < 0 || static_cast<size_t>(s.indexStart) + s.indexCount > indices.size())
        return {};
    return std::span<const uint32_t>(indices).subspan(static_cast<size_t>(s.indexStart),
                                                      static_cast<size_t>(s.indexCount));
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box: x values of 2
    // and 4 give 2 to 4, not 0 to 4.
    glm::vec3 lo = vertices.front(), hi = vertices.front();
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

// The cross product's length is twice the triangle's area, so summing it unnormalised is what
// gives larger triangles more weight. Corners (0,0,0), (0,0,1) and (1,0,0) add (0,1,0) to each of
// their vertices.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise front faces: (b - a) x (c - a) points out of the front.
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        // A vertex without triangles, or whose triangles cancel out, has length 0; it gets
        // straight up, where dividing would give NaN.
        const float len = glm::length(n);
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

void Mesh::EnsureSubMesh() {
    if (subMeshes.empty() && !indices.empty()) subMeshes.push_back({0, static_cast<int>(indices.size())});
}

// Stops at the first problem found. Empty optional arrays count as absent, and a mesh with nothing
// in it passes.
bool Mesh::Validate(std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return fail("normals do not match the vertex count");
    if (!uv.empty() && uv.size() != n) return fail("uvs do not match the vertex count");
    if (!colors.empty() && colors.size() != n) return fail("colours do not match the vertex count");
    if (!boneIndices.empty() && boneIndices.size() != n) return fail("bone indices do not match the vertex count");
    if (!boneWeights.empty() && boneWeights.size() != n) return fail("bone weights do not match the vertex count");
    if (skin.joints.size() > static_cast<size_t>(MeshSkin::kMaxJoints))
        return fail("the skin has " + std::to_string(skin.joints.size()) + " joints; a draw takes " +
                    std::to_string(MeshSkin::kMaxJoints) + " at most");
    if (skin.inverseBindMatrices.size() != skin.joints.size())
        return fail("the skin's inverse bind matrices do not match its joints");
    // All four joints of a vertex are checked, even those with weight 0. With 20 joints the
    // highest index allowed is 19; without a skin no bone index passes.
    for (const glm::u8vec4& j : boneIndices)
        for (int c = 0; c < 4; ++c)
            if (j[c] >= skin.joints.size())
                return fail("bone index " + std::to_string(j[c]) + " is past the skin's " +
                            std::to_string(skin.joints.size()) + " joints");
    if (indices.size() % 3 != 0) return fail("the index count is not a multiple of 3");
    // NaN or infinity in any attribute poisons bounds, hull building and drawing alike.
    auto finite = [&](const auto& values, const char* what) {
        for (size_t i = 0; i < values.size(); ++i)
            if (!glm::all(glm::isfinite(values[i])))
                return fail(std::string(what) + " " + std::to_string(i) + " is not a finite number");
        return true;
    };
    if (!finite(vertices, "vertex") || !finite(normals, "normal") || !finite(uv, "uv") || !finite(colors, "colour"))
        return false;
    for (uint32_t i : indices)
        if (i >= n) return fail("index " + std::to_string(i) + " is past the " + std::to_string(n) + " vertices");
    for (const SubMesh& s : subMeshes)
        if (s.indexStart < 0 || s.indexCount < 0 || static_cast<size_t>(s.indexStart) + s.indexCount > indices.size())
            return fail("a submesh runs past the index list");
    return true;
}

}  // namespace spn

// "builtin:<shape>" names a shape made in code; other paths are glTF files.
SPN_REGISTER_ASSET_LOADER(spn::Mesh, [](spn::AssetLoad& load) -> std::shared_ptr<spn::Mesh> {
    const std::string& path = load.path();
    if (path.starts_with(spn::kBuiltinPrefix)) {
        auto mesh = spn::MakeBuiltinMesh(path);
        if (!mesh)
            load.Fail(
                "no built-in mesh of that name (cube, sphere, cylinder, capsule, plane, quad, cube/parts, "
                "cylinder/parts)");
        return mesh;
    }
    const std::string ext = load.file().extension().string();
    if (ext != ".gltf" && ext != ".glb") {
        load.Fail("a mesh is a .gltf or .glb file");
        return nullptr;
    }
    std::string error;
    // LoadGltfMesh and Validate both leave their reason in `error`, so the one Fail call below
    // reports either.
    auto mesh = spn::LoadGltfMesh(load.file(), &error);
    if (mesh && !mesh->Validate(&error)) mesh = nullptr;
    if (!mesh) load.Fail(error);
    return mesh;
})
