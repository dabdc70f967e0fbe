/*
 * Checks mesh geometry from two sources, the built-in shapes and glTF files, against the same
 * conventions: clockwise winding seen from the front, unit normals and uv starting at the bottom
 * left. Built-in shapes go through one table of expected counts and sizes, followed by tests for
 * single properties. The glTF tests compare known corners after the change of axes, and require a
 * reason in words whenever a file cannot be loaded.
 */
#include "engine/render/Mesh.hpp"

#include <gtest/gtest.h>

#include "engine/render/PrimitiveMeshes.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/render/MeshExpect.hpp"

namespace spn {
namespace {

using math::test::VecNear;
using test::FacesOutwards;

TEST(PrimitiveMeshTest, BuiltinShapes) {
    // The fixed counts follow from the shapes: the plane is a grid of 10 by 10 squares, so 11 * 11
    // = 121 vertices and 10 * 10 * 2 = 200 triangles. The split shapes keep the size of the whole
    // ones and differ in their number of submeshes.
    const struct {
        const char* name;
        int vertices;  // -1: not fixed by the shape (nor the triangles)
        int triangles;
        glm::vec3 size;
        bool closed;        // normals point away from the centre
        int subMeshes = 1;  // material slots
    } cases[] = {
        {"builtin:cube", 24, 12, {1, 1, 1}, true},          {"builtin:quad", 4, 2, {1, 1, 0}, false},
        {"builtin:plane", 121, 200, {10, 0, 10}, false},    {"builtin:sphere", -1, -1, {1, 1, 1}, true},
        {"builtin:cylinder", -1, -1, {1, 2, 1}, true},      {"builtin:capsule", -1, -1, {1, 2, 1}, true},
        {"builtin:cube/parts", 24, 12, {1, 1, 1}, true, 6}, {"builtin:cylinder/parts", -1, -1, {1, 2, 1}, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Mesh> mesh = MakeBuiltinMesh(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->path, c.name);
        std::string error;
        EXPECT_TRUE(mesh->Validate(&error)) << error;
        if (c.vertices >= 0) {
            EXPECT_EQ(mesh->vertexCount(), c.vertices);
            EXPECT_EQ(mesh->triangleCount(), c.triangles);
        }
        // The submeshes run one after the other over every index.
        ASSERT_EQ(mesh->subMeshCount(), c.subMeshes);
        // Counts the indices seen so far. Each submesh must start at exactly that number, which
        // rules out gaps and overlaps, and the final total must reach the end of the index list.
        size_t covered = 0;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            EXPECT_EQ(mesh->subMeshes[static_cast<size_t>(s)].indexStart, static_cast<int>(covered));
            EXPECT_FALSE(mesh->SubMeshIndices(s).empty());
            covered += mesh->SubMeshIndices(s).size();
        }
        EXPECT_EQ(covered, mesh->indices.size());
        EXPECT_TRUE(VecNear(mesh->bounds.size(), c.size, 1e-4f));
        EXPECT_TRUE(VecNear(mesh->bounds.center, glm::vec3(0.0f), 1e-4f));
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            EXPECT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f);
            EXPECT_TRUE(mesh->uv[i].x >= 0 && mesh->uv[i].x <= 1 && mesh->uv[i].y >= 0 && mesh->uv[i].y <= 1);
            // This works because the closed shapes are convex and centred on the origin. On the
            // quad and the plane the normals are at right angles to the positions, so the product
            // would be 0.
            if (c.closed) {
                EXPECT_GT(glm::dot(mesh->normals[i], mesh->vertices[i]), 0.0f) << "vertex " << i;
            }
        }
        EXPECT_TRUE(FacesOutwards(*mesh));
    }
    EXPECT_EQ(MakeBuiltinMesh("builtin:teapot"), nullptr);
}

TEST(PrimitiveMeshTest, ACubeInPartsHasOneSlotPerFaceInAxisOrder) {
    std::shared_ptr<Mesh> cube = MakeCube(ShapeParts::Split);
    // The order is +X, -X, +Y, -Y, +Z, -Z, so a material's slot number decides which face it
    // covers.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face)
        for (uint32_t index : cube->SubMeshIndices(face)) EXPECT_TRUE(VecNear(cube->normals[index], normals[face]));
    // The same shape as the whole cube.
    EXPECT_EQ(cube->vertices, MakeCube()->vertices);
    EXPECT_EQ(cube->indices, MakeCube()->indices);
}

TEST(PrimitiveMeshTest, QuadFacesACameraLookingAlongZ) {
    std::shared_ptr<Mesh> quad = MakeQuad();
    for (const glm::vec3& n : quad->normals) EXPECT_TRUE(VecNear(n, {0, 0, -1}));
    // uv (0,0) at the bottom left as seen from the front (-Z, with +X to the right).
    EXPECT_TRUE(VecNear(quad->vertices[0], {-0.5f, -0.5f, 0}));
    EXPECT_TRUE(VecNear(quad->uv[0], {0, 0}));
}

TEST(MeshTest, RecalculateNormalsFollowsClockwiseWinding) {
    std::shared_ptr<Mesh> cube = MakeCube();
    const std::vector<glm::vec3> original = cube->normals;
    // Cleared so that the old values cannot pass for new ones. The cube gets its flat normals back
    // because its faces share no vertices; shared corners would be blended between faces.
    cube->normals.clear();
    cube->RecalculateNormals();
    for (size_t i = 0; i < original.size(); ++i) EXPECT_TRUE(VecNear(cube->normals[i], original[i]));
}

TEST(MeshTest, ValidateNamesTheProblem) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // Index 5 is past the three vertices, whose valid indices are 0 to 2, and the message must
    // name it.
    mesh.indices = {0, 1, 5};
    std::string error;
    EXPECT_FALSE(mesh.Validate(&error));
    EXPECT_NE(error.find("index 5"), std::string::npos) << error;
    // Asking for a submesh that does not exist gives an empty span, so callers can loop over it
    // without a check.
    EXPECT_TRUE(mesh.SubMeshIndices(3).empty());
}

// The fixture is a unit quad in glTF's XY plane, facing glTF's +Z, as two primitives,
// under a node moved 2 units along x.
TEST(GltfMeshTest, LoadsNodesPrimitivesAndConvertsAxes) {
    std::string error;
    std::shared_ptr<Mesh> mesh = LoadGltfMesh(test::Fixture("render/panel.gltf"), &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_EQ(mesh->name, "Panel");
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->triangleCount(), 2);
    EXPECT_TRUE(mesh->Validate(&error)) << error;
    // x is mirrored after the node's move; the normal keeps pointing along +Z.
    EXPECT_TRUE(VecNear(mesh->vertices[0], {-2, 0, 0}));
    EXPECT_TRUE(VecNear(mesh->vertices[2], {-3, 1, 0}));
    EXPECT_TRUE(VecNear(mesh->normals[0], {0, 0, 1}));
    // glTF's uv (0,1) is the image's bottom left, ours (0,0).
    EXPECT_TRUE(VecNear(mesh->uv[0], {0, 0}));
    EXPECT_TRUE(VecNear(mesh->bounds.min(), {-3, 0, 0}));
    EXPECT_TRUE(VecNear(mesh->bounds.max(), {-2, 1, 0}));
    // Mirroring one axis reverses a triangle's cross product, so the winding has to be handled
    // together with the positions.
    EXPECT_TRUE(FacesOutwards(*mesh));
}

TEST(GltfMeshTest, LoadsTheBinaryForm) {
    // panel.glb is panel.gltf with its buffer in the binary chunk.
    std::string error;
    std::shared_ptr<Mesh> binary = LoadGltfMesh(test::Fixture("render/panel.glb"), &error);
    ASSERT_TRUE(binary) << error;
    std::shared_ptr<Mesh> text = LoadGltfMesh(test::Fixture("render/panel.gltf"), &error);
    ASSERT_TRUE(text) << error;
    // Exact equality is fair, since both forms carry the same buffer and only its packaging
    // differs.
    EXPECT_EQ(binary->vertices, text->vertices);
    EXPECT_EQ(binary->indices, text->indices);
    EXPECT_EQ(binary->subMeshCount(), 2);
}

TEST(GltfMeshTest, BrokenFilesGiveAReason) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"render/truncated.gltf", ""},
        {"render/bad_index.gltf", "index 7 is past the 4 vertices"},
        {"render/missing.gltf", "cannot open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new string for each case, so that a reason left from the previous file cannot hide a
        // loader that says nothing.
        std::string error;
        EXPECT_EQ(LoadGltfMesh(test::Fixture(c.file), &error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace spn
