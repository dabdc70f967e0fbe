/*
 * Loads materials, textures and meshes through a world's asset cache and checks the parsed values,
 * the sharing of loaded assets and the messages logged when loading fails. The remaining tests
 * work in memory: they paint and sample a texture, and exchange materials in a renderer's slots.
 * In both halves, sharing is checked by comparing pointers, since equal contents would not prove
 * it.
 */
#include "engine/render/Material.hpp"

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using math::test::VecNear;

class RenderAssetTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the cache is already there to be pointed
    // at the fixtures. The world must stay declared above the reference, which is obtained from
    // it.
    RenderAssetTest() { assets.SetRoot(test::Fixture("render")); }

    World world;
    AssetCache& assets = world.Get<AssetCache>();
};

TEST_F(RenderAssetTest, MaterialFileWithTexture) {
    auto material = assets.Load<Material>("body.json");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->name, "body");
    // Colours are stored as bytes in the file, hence 128 / 255 rather than exactly 0.5.
    EXPECT_TRUE(VecNear(material->color, {1.0f, 128 / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(material->renderMode, RenderMode::Cutout);
    EXPECT_FLOAT_EQ(material->cutoff, 0.25f);
    EXPECT_TRUE(VecNear(material->textureScale, {2, 2}));
    EXPECT_FLOAT_EQ(material->GetFloat("glossiness"), 0.7f);
    // The value passed as the second argument comes back here, whereas the colour asked for
    // without one below is opaque black.
    EXPECT_FLOAT_EQ(material->GetFloat("metallic", 0.1f), 0.1f);
    EXPECT_TRUE(VecNear(material->GetColor("emission"), {0, 0, 0, 1}));
    // The texture is shared through the cache, and its bottom row comes first.
    ASSERT_TRUE(material->mainTexture);
    // Compares pointers: loading the same path again must give the very object the material holds.
    EXPECT_EQ(material->mainTexture, assets.Load<Texture>("red_over_blue.png"));
    EXPECT_EQ(material->mainTexture->width, 1);
    EXPECT_EQ(material->mainTexture->height, 2);
    EXPECT_TRUE(VecNear(material->mainTexture->GetPixel(0, 0), {0, 0, 1, 1}));
    // At v 0.9 the sample falls in row 1 of two (0.9 * 2 = 1.8), the upper one, which is red;
    // pixel row 0 is the blue one below.
    EXPECT_TRUE(VecNear(material->mainTexture->GetPixelAt({0.5f, 0.9f}), {1, 0, 0, 1}));
}

TEST_F(RenderAssetTest, BrokenMaterialsSayWhereAndWhy) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"bad_colour.json", "bad_colour.json:2: \"color\": a colour is \"#RRGGBB\" or \"#RRGGBBAA\""},
        {"missing_texture.json", "\"texture\": nowhere.png: no such asset"},
        {"red_over_blue.png", "red_over_blue.png"},  // not JSON at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh capture for each case, so a message logged for an earlier file cannot satisfy a
        // later one.
        LogCapture log;
        EXPECT_EQ(assets.Load<Material>(c.file), nullptr);
        EXPECT_TRUE(log.Contains(c.message)) << (log.Count() ? log.Lines().back() : "nothing logged");
    }
}

TEST_F(RenderAssetTest, BuiltinAndGltfMeshesThroughTheCache) {
    auto cube = assets.Load<Mesh>("builtin:cube");
    ASSERT_TRUE(cube);
    // Four vertices for each of six faces: corners are not shared between faces, as each face
    // needs its own normals.
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(assets.Load<Mesh>("builtin:cube"), cube);
    auto panel = assets.Load<Mesh>("panel.gltf");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->subMeshCount(), 2);
    LogCapture log;
    EXPECT_EQ(assets.Load<Mesh>("builtin:teapot"), nullptr);
    EXPECT_TRUE(log.Contains("builtin:teapot: no built-in mesh of that name"));
    // One bad primitive fails the whole mesh; the panel is not returned with its good half.
    EXPECT_EQ(assets.Load<Mesh>("bad_index.gltf"), nullptr);
    EXPECT_TRUE(log.Contains("bad_index.gltf: mesh \"Panel\" primitive 1: index 7 is past the 4 vertices"));
    EXPECT_EQ(assets.Load<Texture>("builtin:white")->GetPixel(0, 0), glm::vec4(1.0f));
}

TEST(TextureTest, PaintingBumpsTheVersion) {
    auto texture = Texture::Create(4, 2, {0, 0, 0, 1});
    // The version lets a holder of the texture notice that its pixels changed. A write outside the
    // texture changes nothing and so must leave it alone.
    const uint64_t before = texture->version;
    texture->SetPixel(3, 1, {1, 0.5f, 0, 1});
    EXPECT_GT(texture->version, before);
    // Channels are kept in eight bits: 0.5 is 127.5 of 255 and reads back as 128 / 255.
    EXPECT_TRUE(VecNear(texture->GetPixel(3, 1), {1, 128 / 255.0f, 0, 1}));
    const uint64_t painted = texture->version;
    texture->SetPixel(4, 0, {1, 1, 1, 1});  // outside: ignored
    texture->SetPixel(-1, 0, {1, 1, 1, 1});
    EXPECT_EQ(texture->version, painted);
    // Reading outside gives transparent black, which differs from the opaque black the texture was
    // filled with.
    EXPECT_EQ(texture->GetPixel(9, 9), glm::vec4(0.0f));
    texture->wrap = TextureWrap::Repeat;
    // Repeat keeps the fraction: 0.9 * 4 = 3.6 gives column 3 and 0.6 * 2 = 1.2 gives row 1.
    // Clamp, below, reaches the same pixel as the last column and row.
    EXPECT_EQ(texture->GetPixelAt({1.9f, 1.6f}), texture->GetPixel(3, 1));
    texture->wrap = TextureWrap::Clamp;
    EXPECT_EQ(texture->GetPixelAt({5.0f, 5.0f}), texture->GetPixel(3, 1));
}

TEST(RendererTest, MaterialSlotsAndInstances) {
    World world;
    GameObject& go = world.CreateObject("Car");
    go.AddComponent<MeshFilter>().mesh = MakeBuiltinMesh("builtin:cube");
    auto& renderer = go.AddComponent<MeshRenderer>();
    auto paint = Material::Create({1, 0, 0, 1});
    auto dent = Material::Create({0, 0, 1, 1});
    // Both slots hold the same material, so the change to one slot must replace the pointer, not
    // alter the material behind it.
    renderer.materials = {paint, paint};
    // Swapping the second slot (a dented panel's look) leaves the first alone.
    auto slots = renderer.materials;
    slots[1] = dent;
    renderer.materials = slots;
    EXPECT_EQ(renderer.material(), paint.get());
    EXPECT_EQ(renderer.materials[1], dent);
    // An instance is this renderer's own: changing it leaves the shared one as it was.
    Material* own = renderer.InstanceMaterial();
    own->SetColor({0, 1, 0, 1});
    // Asking again returns the same instance; another copy each time would lose the colour just
    // set.
    EXPECT_EQ(renderer.InstanceMaterial(), own);
    EXPECT_TRUE(VecNear(paint->color, {1, 0, 0, 1}));
    // Replaces the first slot only, instance included, and keeps the number of slots.
    renderer.SetMaterial(dent);
    EXPECT_EQ(renderer.material(), dent.get());
    EXPECT_EQ(renderer.materials.size(), 2u);

    go.transform().SetPosition({5, 0, 0});
    go.transform().SetLocalScale({2, 2, 2});
    // The bounds follow the transform: a unit cube scaled by 2 and moved to x 5.
    EXPECT_TRUE(VecNear(renderer.WorldBounds().center, {5, 0, 0}));
    EXPECT_TRUE(VecNear(renderer.WorldBounds().size(), {2, 2, 2}));
}

}  // namespace
}  // namespace spn
