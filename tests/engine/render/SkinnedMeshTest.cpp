/*
 * Follows a skinned mesh from glTF data to the matrices that deform it. The loader tests check the
 * joints, weights, inverse bind matrices and texture read from a fixture, then feed in edited JSON
 * and hand-built binary files that have to be refused with a telling reason. The renderer tests
 * put the same fixture on a small rig, where the joint names in the mesh are matched to transforms
 * and AppendBoneMatrices gives one matrix per joint. Those matrices act on vertices as modelled,
 * in the renderer's own frame, so a rig at rest yields identities.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/log/Log.hpp"
#include "engine/reflect/JsonValue.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/render/MeshExpect.hpp"
#include "tests/engine/render/RenderTestKit.hpp"

namespace spn {
namespace {

using math::test::VecNear;
using test::FacesOutwards;

// Compares element by element with an absolute tolerance, so a rotation term and a translation
// term are held to the same limit. glm indexes the column first.
bool MatNear(const glm::mat4& a, const glm::mat4& b, float tolerance = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > tolerance) return false;
    return true;
}

// The added 1 lets the matrix's translation act on the point. Nothing is divided by the resulting
// w, so this suits affine matrices such as the bone and bind matrices here.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// The skinned fixture in glTF space: a column round x = 0.5 from y = 0 to 2, rings of four at
// y = 0 (on Hips), 1 (half and half) and 2 (on Spine), its mesh node moved 5 along x.
TEST(GltfSkinTest, ReadsJointsWeightsAndBindMatricesInOurAxes) {
    std::string error;
    auto mesh = LoadGltfMesh(test::Fixture("render/skinned.gltf"), &error);
    ASSERT_TRUE(mesh) << error;
    EXPECT_TRUE(mesh->Validate(&error)) << error;
    ASSERT_TRUE(mesh->isSkinned());
    EXPECT_EQ(mesh->skin.joints, (std::vector<std::string>{"Hips", "Spine"}));
    // Three rings of four vertices: 0 to 3 at the foot, 4 to 7 in the middle, 8 to 11 at the top.
    // Vertices 4 and 8 stand for their rings below, so both counts are asserted before anything is
    // indexed.
    ASSERT_EQ(mesh->vertexCount(), 12);
    ASSERT_EQ(mesh->boneWeights.size(), 12u);
    // The skinned mesh node's own move is ignored; x is mirrored into our axes.
    EXPECT_NEAR(mesh->bounds.center.x, -0.5f, 1e-5f);
    for (int v = 0; v < 12; ++v) {
        // Weights that did not add up to 1 would scale the blended matrix, and with it the vertex,
        // even at rest.
        const glm::vec4 w = mesh->boneWeights[static_cast<size_t>(v)];
        EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-5f);
    }
    // Three of the four weights are compared; the sum checked above then leaves 0 for the last.
    EXPECT_TRUE(VecNear(glm::vec3(mesh->boneWeights[4]), {0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(mesh->boneIndices[4], glm::u8vec4(0, 1, 0, 0));
    EXPECT_TRUE(VecNear(glm::vec3(mesh->boneWeights[8]), {0.0f, 1.0f, 0.0f}));
    // Spine's inverse bind takes its joint, at (-0.5, 1, 0) in our axes, to the origin.
    ASSERT_EQ(mesh->skin.inverseBindMatrices.size(), 2u);
    // Hips was modelled at the origin, although the column itself stands around x = -0.5, so its
    // inverse bind changes nothing.
    EXPECT_TRUE(MatNear(mesh->skin.inverseBindMatrices[0], glm::mat4(1.0f)));
    EXPECT_TRUE(VecNear(Apply(mesh->skin.inverseBindMatrices[1], {-0.5f, 1.0f, 0.0f}), {0, 0, 0}));
    // Mirroring x reverses the winding of triangles, so which side faces out has to be checked
    // after the conversion.
    EXPECT_TRUE(FacesOutwards(*mesh));
}

TEST(GltfSkinTest, TakesTheBaseColourTextureWithItsSampler) {
    std::string error;
    auto mesh = LoadGltfMesh(test::Fixture("render/skinned.gltf"), &error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->subMeshCount(), 1);
    const auto& texture = mesh->subMeshes[0].baseColorTexture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 1);
    EXPECT_EQ(texture->wrap, TextureWrap::Clamp);
    EXPECT_EQ(texture->filter, TextureFilter::Point);
    // The bottom rings sample the red texel, the top one the green.
    const glm::vec4 bottom = texture->GetPixelAt(mesh->uv[0]);
    // Vertex 8 is the first of the top ring, as vertex 0 is of the bottom one.
    const glm::vec4 top = texture->GetPixelAt(mesh->uv[8]);
    EXPECT_GT(bottom.r, 0.8f);
    EXPECT_LT(bottom.g, 0.2f);
    EXPECT_GT(top.g, 0.7f);
    EXPECT_LT(top.r, 0.2f);
    // The unskinned fixture has no texture of its own.
    auto panel = LoadGltfMesh(test::Fixture("render/panel.gltf"), &error);
    ASSERT_TRUE(panel) << error;
    EXPECT_FALSE(panel->subMeshes[0].baseColorTexture);
    EXPECT_FALSE(panel->isSkinned());
}

// Each case damages one thing in the parsed fixture and expects no mesh and a message that holds
// the given words. The reasons are fragments, so the rest of the message may change freely.
TEST(GltfSkinTest, BrokenSkinsGiveAReason) {
    std::ifstream in(test::Fixture("render/skinned.gltf"));
    const JsonValue original = JsonValue::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // The edits are plain function pointers, so the lambdas cannot capture. The numbers sit just
    // past a limit where there is one: 49 joints against 48, or a skin cut down to joint 0 while
    // the middle and top rings still follow joint 1.
    const struct {
        const char* what;
        void (*edit)(JsonValue&);
        const char* reason;
    } cases[] = {
        {"a weighed joint past the skin", [](JsonValue& j) { j["skins"][0]["joints"] = {0}; },
         "follows joint 1, past the skin's 1"},
        {"a joint without a name", [](JsonValue& j) { j["nodes"][1]["name"] = ""; }, "has no name"},
        {"a skin that is not there", [](JsonValue& j) { j["nodes"][2]["skin"] = 3; }, "skin 3, which does not exist"},
        {"too many joints", [](JsonValue& j) { j["skins"][0]["joints"] = JsonValue(std::vector<int>(49, 0)); },
         "49 joints; a character may have 48 at most"},
        {"bind matrices of another shape", [](JsonValue& j) { j["skins"][0]["inverseBindMatrices"] = 5; },
         "needs a 4x4 inverse bind matrix"},
        {"the same mesh also unskinned",
         [](JsonValue& j) {
             // 3 is the index of the node appended on the next line, which holds while the fixture
             // has exactly three nodes. That node shows mesh 0 without a skin, next to the skinned
             // node that uses the same mesh.
             j["scenes"][0]["nodes"].push_back(3);
             j["nodes"].push_back({{"mesh", 0}});
         },
         "skinned and unskinned meshes"},
        {"no weights", [](JsonValue& j) { j["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0"); },
         "no JOINTS_0 and WEIGHTS_0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that the damage does not add up.
        JsonValue broken = original;
        c.edit(broken);
        const std::string text = broken.dump();
        std::string error;
        // The span only points into the text, which therefore has to outlive the load.
        const auto bytes = std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        EXPECT_EQ(LoadGltfMeshFromMemory(bytes, false, test::Fixture("render"), &error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A hand-made glb: one triangle whose material shows image 0, with `images` embedded in the
// binary chunk as they are, the last one at its end. The buffer may say it is shorter than that.
std::vector<unsigned char> GlbWithImages(const std::vector<std::vector<unsigned char>>& images, size_t shortBy = 0) {
    std::vector<unsigned char> bin;
    JsonValue views = JsonValue::array();
    // Appends one block to the binary chunk and describes it in a new buffer view, whose index it
    // returns. The view records the unpadded size; the zeros that follow bring the next block to a
    // multiple of 4.
    auto view = [&](const void* data, size_t size) {
        views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", size}});
        const auto* bytes = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), bytes, bytes + size);
        while (bin.size() % 4 != 0) bin.push_back(0);
        return views.size() - 1;
    };
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float uvs[] = {0, 0, 1, 0, 0, 1};
    const uint16_t indices[] = {0, 1, 2};
    // The accessors below name views 0, 1 and 2, so these three calls have to stay first and in
    // this order. They take 36, 24 and 6 bytes, the last padded to 8, so the first image starts at
    // byte 68 as view 3.
    view(positions, sizeof positions);
    view(uvs, sizeof uvs);
    view(indices, sizeof indices);
    JsonValue imageList = JsonValue::array();
    for (const auto& image : images)
        imageList.push_back({{"bufferView", view(image.data(), image.size())}, {"mimeType", "image/png"}});
    // Built after the images are added, because it copies the list of views and the size of the
    // binary chunk as they stand here. The shortened length goes into the JSON alone; the chunk
    // keeps its bytes.
    JsonValue gltf = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", JsonValue::array({{{"byteLength", bin.size() - shortBy}}})},
        {"bufferViews", views},
        {"accessors", JsonValue::array({
                          {{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                          {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
                          {{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
                      })},
        {"images", imageList},
        {"textures", JsonValue::array({{{"source", 0}}})},
        {"materials", JsonValue::array({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}})},
        {"meshes", JsonValue::array({{{"primitives", JsonValue::array({{{"attributes", {{"POSITION", 0}, {"TEXCOORD_0", 1}}},
                                                              {"indices", 2},
                                                              {"material", 0}}})}}})},
        {"nodes", JsonValue::array({{{"mesh", 0}}})},
        {"scenes", JsonValue::array({{{"nodes", JsonValue::array({0})}}})},
        {"scene", 0},
    };
    // A glb chunk has to fill whole groups of 4 bytes, and spaces after the JSON do not change its
    // meaning. The padding comes before the lengths are written, since they count it.
    std::string text = gltf.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    std::vector<unsigned char> glb;
    // Writes the lowest byte first, whatever the machine's own order: word(2) appends 2, 0, 0, 0.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) glb.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    word(0x46546C67);  // "glTF"
    word(2);
    // The whole file: a 12-byte header, then two chunks, each with 8 bytes of length and type
    // ahead of its data.
    word(static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    word(static_cast<uint32_t>(text.size()));
    word(0x4E4F534A);  // "JSON"
    glb.insert(glb.end(), text.begin(), text.end());
    word(static_cast<uint32_t>(bin.size()));
    word(0x004E4942);  // "BIN"
    glb.insert(glb.end(), bin.begin(), bin.end());
    return glb;
}

// Embedded images pass the image files' own check: PNG only, within one texture's pixel
// budget, and a model's images share that budget.
TEST(GltfSkinTest, EmbeddedImagesPassTheImageFilesCheck) {
    const auto png = FileBytes(test::Fixture("render/red_over_blue.png"));  // 1 x 2
    const auto gif = FileBytes(test::Fixture("hostile/gif-named.png"));
    const auto huge = FileBytes(test::Fixture("hostile/huge.png"));  // a header of 20000 x 20000
    auto full = huge;                                                // 4096 x 4096: the whole budget on its own
    // In a PNG the width is at byte 16 and the height at byte 20, after the 8-byte signature and
    // the length and name of the first chunk. Both are stored highest byte first, so 0, 0, 0x10, 0
    // reads as 4096.
    for (size_t at : {16u, 20u}) {
        const unsigned char size[4] = {0, 0, 0x10, 0};
        std::copy(size, size + 4, full.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The view is cut short by 8 because up to 3 bytes of padding may follow the image; at least 5
    // of its own bytes are then out of reach. In the last case the small PNG has used 2 pixels, so
    // an image that would just fit alone goes over. The material shows image 0, yet image 1 is
    // counted as well.
    const struct {
        const char* what;
        std::vector<std::vector<unsigned char>> images;
        const char* reason;  // empty: loads
        size_t shortBy = 0;
    } cases[] = {
        {"a small PNG", {png}, ""},
        // tinygltf hands the view's bytes over unchecked; reading them overflowed the buffer.
        {"an image view past the end of its buffer",
         {png},
         "image 0 cannot be decoded: its buffer view 3 reaches past the end of its buffer",
         8},
        {"a GIF", {gif}, "image 0 cannot be decoded: not a PNG image"},
        {"a PNG past the budget", {huge}, "image 0 cannot be decoded: 20000 x 20000 pixels is past the budget"},
        {"images past the budget together",
         {png, full},
         "image 1 cannot be decoded: 4096 x 4096 more pixels take the model's images past the budget of 16777216"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> glb = GlbWithImages(c.images, c.shortBy);
        std::string error;
        // True because the bytes are a binary glb; the JSON text of the broken skins is passed
        // with false.
        auto mesh = LoadGltfMeshFromMemory(glb, true, test::Fixture("render"), &error);
        if (c.reason[0] == '\0') {
            ASSERT_TRUE(mesh) << error;
            ASSERT_TRUE(mesh->subMeshes[0].baseColorTexture);
            EXPECT_EQ(mesh->subMeshes[0].baseColorTexture->height, 2);
        } else {
            EXPECT_EQ(mesh, nullptr);
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

// The rig is moved and turned, and the renderer and the hips are shifted by the same 0.2 within
// it. Each bone then stands to the renderer as its joint stood to the mesh, so everything cancels
// to the identity. Shifting just one of the two would leave a translation of 0.2.
TEST(SkinnedMeshRenderer, AtRestTheMeshStaysAsModelledWhereverTheRigStands) {
    World world;
    test::SkinnedColumn column = test::AddSkinnedColumn(world, {3, 1, -2});
    column.rig->transform().SetEulerAngles({0, 40, 10});
    column.renderer->transform().SetLocalPosition({0.2f, 0, 0});  // the renderer's own place counts too
    column.hips->SetLocalPosition({0.2f, 0, 0});
    // The joints are named after roles; the rig's avatar finds its bones for them.
    EXPECT_EQ(column.renderer->BoundJoints(), 2);
    std::vector<glm::mat4> bones;
    column.renderer->AppendBoneMatrices(bones);
    ASSERT_EQ(bones.size(), 2u);
    for (const glm::mat4& m : bones) EXPECT_TRUE(MatNear(m, glm::mat4(1.0f)));
}

TEST(SkinnedMeshRenderer, ABoneTurnsTheVerticesItCarries) {
    World world;
    test::SkinnedColumn column = test::AddSkinnedColumn(world, {1, 0, 0});
    // The turn of the whole rig must not show in the matrices: the expected points below are the
    // same as for an unturned one.
    column.rig->transform().SetEulerAngles({0, 90, 0});
    column.spine->SetLocalEulerAngles({0, 0, 90});
    std::vector<glm::mat4> bones;
    column.renderer->AppendBoneMatrices(bones);
    ASSERT_EQ(bones.size(), 2u);
    // The top of the column, all on Spine, swings a quarter turn about the spine joint in the
    // rig's frame; the hips' ring does not move; a ring shared half and half follows the joint.
    const glm::vec3 top(-0.5f, 2.0f, 0.0f), joint(-0.5f, 1.0f, 0.0f), foot(-0.5f, 0.0f, 0.0f);
    // The top lies (0, 1, 0) from the joint. A quarter turn about z makes that (-1, 0, 0), and
    // adding the joint back gives (-1.5, 1, 0).
    EXPECT_TRUE(VecNear(Apply(bones[1], top), {-1.5f, 1.0f, 0.0f}));
    EXPECT_TRUE(VecNear(Apply(bones[1], joint), joint));
    EXPECT_TRUE(VecNear(Apply(bones[0], foot), foot));
    // Blends the matrices as the middle ring's weights do. Both leave the joint where it is, so
    // their mean does too.
    EXPECT_TRUE(VecNear(Apply(0.5f * bones[0] + 0.5f * bones[1], joint), joint));
    // The box of what is drawn takes in the swung-out end.
    const glm::vec3 tipInWorld = column.renderer->transform().TransformPoint({-1.45f, 1.0f, 0.0f});
    const Bounds box = column.renderer->WorldBounds();
    EXPECT_TRUE(glm::all(glm::lessThanEqual(box.min(), tipInWorld)) &&
                glm::all(glm::greaterThanEqual(box.max(), tipInWorld)));
}

TEST(SkinnedMeshRenderer, FindsJointsByNameAloneAndKeepsTheMissingOnesAsModelled) {
    World world;
    GameObject& rig = world.CreateObject("Rig");
    Transform& hips = world.CreateObject("Hips", &rig.transform()).transform();
    Transform& spine = world.CreateObject("Spine", &hips).transform();
    spine.SetLocalPosition({-0.5f, 1.0f, 0.0f});
    auto& renderer = world.CreateObject("Body", &rig.transform()).AddComponent<SkinnedMeshRenderer>();
    renderer.sharedMesh = LoadGltfMesh(test::Fixture("render/skinned.gltf"), nullptr);
    ASSERT_TRUE(renderer.sharedMesh);
    // This also binds the spine while it exists, so the check after its destruction shows that the
    // renderer does not hold on to a bone that is gone.
    EXPECT_EQ(renderer.BoundJoints(), 2);  // no animator: the names match the bones

    LogCapture log;
    hips.SetLocalEulerAngles({0, 0, 30});
    world.Destroy(spine.gameObject());
    // Carries out the destruction now, since no step of the world runs before the matrices are
    // asked for.
    world.DestroyPendingNow();
    std::vector<glm::mat4> bones;
    renderer.AppendBoneMatrices(bones);
    // Asked twice on purpose: the matrices are added to the end, giving 2 x 2 = 4, while the
    // missing bone is logged just once.
    renderer.AppendBoneMatrices(bones);
    EXPECT_EQ(renderer.BoundJoints(), 1);
    ASSERT_EQ(bones.size(), 4u);
    // Hips still follows its bone, turned by 30 degrees. Spine has lost its bone and gets the
    // identity, so it does not inherit the turn of the hips.
    EXPECT_FALSE(MatNear(bones[0], glm::mat4(1.0f)));
    EXPECT_TRUE(MatNear(bones[1], glm::mat4(1.0f)));
    EXPECT_EQ(log.Count("no bone below Rig for joint \"Spine\""), 1u);

    // A mesh without a skin gives no bones.
    renderer.sharedMesh = MakeCube();
    // Needed because AppendBoneMatrices keeps what is already in the vector.
    bones.clear();
    renderer.AppendBoneMatrices(bones);
    EXPECT_TRUE(bones.empty());
    EXPECT_EQ(renderer.BoundJoints(), 0);
}

}  // namespace
}  // namespace spn
