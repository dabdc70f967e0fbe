/*
 * Fills a small world with cameras, meshes and particles, builds a draw list from it and checks
 * what each camera would draw and in which order. The tests set up the world first and build
 * afterwards; a CameraPass taken from the built list then selects its solid, blended, outline and
 * particle draws. Object names, depths and vertices are read back from those draws, so
 * expectations can be written as plain lists and numbers. Scene lighting is tested apart from
 * this, gathered straight from a world without a draw list.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "tests/engine/render/RenderTestKit.hpp"

namespace spn {
namespace {

// The helpers place everything relative to the default camera at z -10, so the view depth of an
// object on that axis is its z plus 10. The expected depths and orders below rest on this.
class DrawListTest : public ::testing::Test {
protected:
    // Looks along +Z from (0, 0, -10) unless placed otherwise; the screen is 1280x720.
    Camera& AddCamera(const char* name, glm::vec3 position = {0, 0, -10}) {
        Camera& camera = test::AddCamera(world, position, glm::vec4(0.0f));
        camera.gameObject().name = name;
        return camera;
    }

    // The scale is uniform, and a negative one mirrors the mesh. With the default unit cube, a
    // scale of 12 puts each face 6 from the centre.
    MeshRenderer& AddMesh(const char* name, glm::vec3 position, float scale = 1.0f, int layer = 0,
                          std::shared_ptr<Mesh> mesh = MakeCube()) {
        return test::AddMesh(world, name, std::move(mesh), glm::vec4(1.0f), position, scale, layer);
    }

    // The names of the objects a run of draws shows, in drawing order.
    static std::vector<std::string> Names(std::span<const MeshDraw> draws) {
        // There is one entry per draw, not per object: a renderer that draws two slots appears
        // twice in a row of names.
        std::vector<std::string> names;
        for (const MeshDraw& d : draws) names.push_back(d.item->renderer->gameObject().name);
        return names;
    }

    // Returns the fixture's one list, so a second call refills the same object. Draws and items
    // taken from an earlier build should not be used after it.
    const DrawList& Build() {
        list.Build(world);
        return list;
    }

    // Declared before the list and so destroyed after it: the list's items point at renderers that
    // live in this world.
    World world;
    DrawList list;
};

// The cameras are made out of depth order, so the passes must come sorted as -1, 5, 7, 10. Depth
// decides only the order here; each camera's clear flags separately decide whether colour and
// depth are wiped before it draws.
TEST_F(DrawListTest, CamerasDrawInDepthOrderInTheirViewportsWithTheirClears) {
    Camera& inset = AddCamera("Inset");  // made first, drawn after the main camera
    inset.depth = 5.0f;
    // The rect is in fractions of the screen: half of 1280x720 gives an offset of 640, 360 and a
    // size of 640x360.
    inset.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    inset.clearFlags = CameraClearFlags::SolidColor;
    inset.backgroundColor = {1, 0, 0, 0.5f};
    Camera& main = AddCamera("Main");
    main.depth = -1.0f;
    main.clearFlags = CameraClearFlags::Skybox;  // clears like a solid colour
    main.backgroundColor = {0, 0, 1, 1};
    Camera& overlay = AddCamera("Overlay");
    overlay.depth = 10.0f;
    overlay.clearFlags = CameraClearFlags::Depth;
    Camera& keep = AddCamera("Keep");
    keep.depth = 7.0f;
    keep.clearFlags = CameraClearFlags::Nothing;
    AddCamera("No room").rect = {0.2f, 0.2f, 0.0f, 0.5f};
    AddCamera("Off").SetEnabled(false);

    const DrawList& frame = Build();
    // Six cameras were made, but the one with a zero-width rect and the disabled one get no pass
    // at all.
    ASSERT_EQ(frame.cameras().size(), 4u);
    const struct {
        const Camera* camera;
        glm::ivec4 viewport;
        bool colour, depth;
        glm::vec3 background;
    } expected[] = {
        {&main, {0, 0, 1280, 720}, true, true, {0, 0, 1}},
        {&inset, {640, 360, 640, 360}, true, true, {1, 0, 0}},
        {&keep, {0, 0, 1280, 720}, false, false, {0, 0, 0}},
        {&overlay, {0, 0, 1280, 720}, false, true, {0, 0, 0}},
    };
    // Passes are compared by position, so this checks the order as well as the contents. The
    // background has no alpha: the inset's 0.5 is not carried over.
    for (size_t i = 0; i < std::size(expected); ++i) {
        const CameraPass& pass = frame.cameras()[i];
        SCOPED_TRACE(expected[i].camera->gameObject().name);
        EXPECT_EQ(pass.view.camera, expected[i].camera);
        EXPECT_EQ(pass.view.viewport, expected[i].viewport);
        EXPECT_EQ(pass.clearColor, expected[i].colour);
        EXPECT_EQ(pass.clearDepth, expected[i].depth);
        EXPECT_EQ(pass.background, expected[i].background);
    }
}

// Each mesh fails for a different reason, so a broken test in the culling shows up as one extra or
// one absent name.
TEST_F(DrawListTest, EachCameraCullsByMaskLayerDistanceAndFrustum) {
    Camera& camera = AddCamera("Camera");
    camera.cullingMask = ~(1 << 9);
    // Applies to layer 10 alone. The unit cube on that layer has its nearest face 9.5 from the
    // camera, beyond 5, while the cube on layer 0 at the same place stays visible.
    camera.layerCullDistances[10] = 5.0f;
    AddMesh("Seen", {0, 0, 0});
    AddMesh("Masked", {0, 2, 0}, 1.0f, 9);
    AddMesh("Too far", {0, 0, 0}, 1.0f, 10);
    // Its near face is 4.5 from the camera: layer distances measure to the nearest point.
    AddMesh("Big and near", {0, 0, 0.5f}, 12.0f, 10);
    AddMesh("Behind", {0, 0, -20});
    AddMesh("Off to the side", {100, 0, 0});
    AddMesh("Off", {1, 0, 0}).SetEnabled(false);
    // A second camera that sees only layer 9.
    AddCamera("Layer nine").cullingMask = 1 << 9;

    const DrawList& frame = Build();
    ASSERT_EQ(frame.cameras().size(), 2u);
    // Both cubes pass, and their order follows their centres, at depths 10 and 10.5. Ordering by
    // nearest point would put the big one first, at 4.5 against 9.5.
    EXPECT_EQ(Names(frame.Solid(frame.cameras()[0])), (std::vector<std::string>{"Seen", "Big and near"}));
    EXPECT_EQ(Names(frame.Solid(frame.cameras()[1])), std::vector<std::string>{"Masked"});
    // Culling is counted per camera over the six enabled meshes: the first camera draws two and
    // drops four, the second draws one and drops five. The disabled renderer is not counted.
    EXPECT_EQ(frame.culled(), 4 + 5);
}

// Two quads side by side in one mesh, one submesh each.
std::shared_ptr<Mesh> TwoQuads() {
    // The quads meet at x 0 but share no vertices, so each submesh has its own four. A submesh is
    // a start and a count in the index list: six indices from 0, then six from 6. The bounds are
    // recalculated because the vertices are written by hand; they centre on the origin, so an
    // object's depth is that of its position.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2, -1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 1, 0}, {2, 1, 0}, {2, -1, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh->subMeshes = {{0, 6}, {6, 6}};
    mesh->RecalculateBounds();
    return mesh;
}

TEST_F(DrawListTest, SolidSurfacesDrawFrontToBackAndBlendedOnesBackToFrontSlotBySlot) {
    AddCamera("Camera");
    auto material = [](RenderMode mode) {
        auto m = Material::Create();
        m->renderMode = mode;
        return m;
    };
    // Cutout goes with the solid surfaces, while Transparent and Additive share the blended list
    // and are sorted together there.
    AddMesh("Far solid", {0, 0, 8}).SetMaterial(material(RenderMode::Cutout));
    AddMesh("Near solid", {0, 0, 2});
    AddMesh("Near glass", {1, 0, 1}).SetMaterial(material(RenderMode::Transparent));
    AddMesh("Far glow", {1, 0, 6}).SetMaterial(material(RenderMode::Additive));
    // The scale of -1 flips all three axes, which reverses the winding on screen; the draw must
    // say so through its mirrored flag.
    MeshRenderer& pair = AddMesh("Pair", {0, 0, 4}, -1.0f, 0, TwoQuads());  // mirrored
    // A slot without a material draws nothing, so this object is absent from the solid list and
    // appears once among the blended draws, with its second submesh.
    pair.materials = {nullptr, material(RenderMode::Transparent)};
    // A slot past the last submesh draws nothing.
    AddMesh("Three slots", {0, 0, 5}, 1.0f, 0, TwoQuads()).materials = {Material::Create(), Material::Create(),
                                                                        Material::Create()};

    const DrawList& frame = Build();
    const CameraPass& pass = frame.cameras().at(0);
    // The depths are 12, 15, 15 and 18. The two slots of one object tie, and the checks at the end
    // want them in submesh order.
    EXPECT_EQ(Names(frame.Solid(pass)),
              (std::vector<std::string>{"Near solid", "Three slots", "Three slots", "Far solid"}));
    // Farthest first, at depths 16, 14 and 11, so that each blended surface is laid over what is
    // behind it.
    EXPECT_EQ(Names(frame.Blended(pass)), (std::vector<std::string>{"Far glow", "Pair", "Near glass"}));
    const MeshDraw& pairDraw = frame.Blended(pass)[1];
    EXPECT_EQ(pairDraw.subMesh, 1);
    EXPECT_EQ(pairDraw.material, pair.materials[1].get());
    EXPECT_TRUE(pairDraw.item->mirrored);
    EXPECT_FALSE(frame.Blended(pass)[0].item->mirrored);
    EXPECT_FLOAT_EQ(pairDraw.depth, 14.0f);
    EXPECT_EQ(frame.Solid(pass)[1].subMesh, 0);
    EXPECT_EQ(frame.Solid(pass)[2].subMesh, 1);
}

// A highlight is set on the renderer, but outlines are listed per camera: the mesh on layer 9 is
// outlined only by the second camera, whose mask lets it through. Highlighting does not override
// culling.
TEST_F(DrawListTest, OutlinesTheHighlightedRenderersEachCameraDraws) {
    AddCamera("Camera").cullingMask = ~(1 << 9);
    AddCamera("Second");
    MeshRenderer& screw = AddMesh("Screw", {0, 0, 0});
    screw.highlighted = true;
    screw.highlightColor = {1, 0, 1, 1};
    AddMesh("Bolt", {2, 0, 0});
    AddMesh("Hidden screw", {-2, 0, 0}, 1.0f, 9).highlighted = true;

    const DrawList& frame = Build();
    auto outlined = [&](const CameraPass& pass) {
        std::vector<std::string> names;
        for (const FrameScene::MeshItem* item : frame.Outlines(pass))
            names.push_back(item->renderer->gameObject().name);
        return names;
    };
    EXPECT_EQ(outlined(frame.cameras().at(0)), std::vector<std::string>{"Screw"});
    EXPECT_EQ(outlined(frame.cameras().at(1)), (std::vector<std::string>{"Screw", "Hidden screw"}));
    EXPECT_EQ(frame.Outlines(frame.cameras()[0])[0]->highlightColor, glm::vec4(1, 0, 1, 1));
}

class DrawListParticles : public DrawListTest {
protected:
    // Makes a system whose particles can be predicted: it does not start by itself, so only Emit
    // adds particles; its seed is not picked at random, so runs repeat; and with no start speed
    // the particles stay where the sphere placed them. The 30 degree rotation is there to be
    // measured on the quads.
    ParticleSystem& AddSparks(const char* name, glm::vec3 position, RenderMode mode) {
        GameObject& object = world.CreateObject(name);
        object.transform().SetPosition(position);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        system.playOnAwake = false;
        system.useAutoRandomSeed = false;
        system.shape = ParticleShape::Sphere;
        system.radius = 3.0f;
        system.startSpeed = 0.0f;
        system.startRotation = 30.0f;
        auto material = Material::Create();
        material->renderMode = mode;
        object.AddComponent<ParticleSystemRenderer>().SetMaterial(material);
        return system;
    }

    // The depth of each drawn particle, read back from the centres of its quads.
    static std::vector<float> Depths(const CameraView& view, std::span<const BillboardVertex> vertices) {
        // Each particle is six vertices, two triangles, and vertices 0 and 2 are opposite corners,
        // so their midpoint is the particle's centre.
        std::vector<float> depths;
        for (size_t i = 0; i + 5 < vertices.size(); i += 6)
            depths.push_back(view.Depth((vertices[i].position + vertices[i + 2].position) * 0.5f));
        return depths;
    }
};

TEST_F(DrawListParticles, FaceTheCameraFarthestFirstAndSkipWhatIsBehindIt) {
    // The cloud has radius 3 around the origin, so with the camera at z -1 its particles lie at
    // depths from -2 to 4. The other cloud, at depths 8 to 14, is wholly in front.
    AddCamera("Camera", {0, 0, -1});  // inside the near cloud
    ParticleSystem& near = AddSparks("Near puffs", {0, 0, 0}, RenderMode::Transparent);
    ParticleSystem& glow = AddSparks("Glow", {0, 0, 10}, RenderMode::Additive);
    world.Step(0.02f);
    // Emitted after the step, so the particles have not aged or moved when the list is built.
    near.Emit(40);
    glow.Emit(40);

    const DrawList& frame = Build();
    const CameraPass& pass = frame.cameras().at(0);
    const auto draws = frame.Particles(pass);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_TRUE(draws[0].additive);  // the farther system first
    EXPECT_FALSE(draws[1].additive);

    // Counts the expected survivors independently of the list. The two bounds make sure the cloud
    // really lies on both sides of the camera; otherwise the skipping would go untested.
    int inFront = 0;
    for (const Particle& p : near.particles()) inFront += pass.view.Depth(near.WorldPosition(p)) > 0.0f;
    EXPECT_GT(inFront, 0);
    EXPECT_LT(inFront, 40);
    EXPECT_EQ(draws[1].particles, inFront);
    EXPECT_EQ(draws[1].vertexCount, 6u * static_cast<uint32_t>(inFront));
    const std::vector<float> depths = Depths(pass.view, frame.Vertices(draws[1]));
    // Read from the back, the depths must rise, which means the farthest particle is drawn first.
    EXPECT_TRUE(std::is_sorted(depths.rbegin(), depths.rend()));

    // Additive light keeps the system's own order.
    EXPECT_EQ(draws[0].particles, 40);
    // Adding light gives the same sum in whatever order it is done, so sorting is needless here.
    // The tolerance allows for rounding, as the drawn centres are worked out from corners.
    std::vector<float> systemOrder;
    for (const Particle& p : glow.particles()) systemOrder.push_back(pass.view.Depth(glow.WorldPosition(p)));
    const std::vector<float> drawn = Depths(pass.view, frame.Vertices(draws[0]));
    ASSERT_EQ(drawn.size(), systemOrder.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i], systemOrder[i], 1e-3f);

    // Every quad lies across the view, turned by the particle's rotation.
    const auto quad = frame.Vertices(draws[0]).first(6);
    const glm::vec3 centre = (quad[0].position + quad[2].position) * 0.5f;
    for (const BillboardVertex& v : quad) EXPECT_NEAR(glm::dot(v.position - centre, pass.view.forward), 0.0f, 1e-4f);
    // The edge from corner 0 to corner 1 would run along +X without rotation, so its angle in the
    // XY plane is the particle's rotation and its length the particle's size.
    const glm::vec3 bottom = quad[1].position - quad[0].position;
    EXPECT_NEAR(glm::length(bottom), glow.startSize, 1e-4f);
    EXPECT_NEAR(glm::degrees(std::atan2(bottom.y, bottom.x)), 30.0f, 1e-3f);
    EXPECT_EQ(quad[2].uv, glm::vec2(1, 1));
}

TEST_F(DrawListParticles, NoParticleGrowsPastItsShareOfTheView) {
    AddCamera("Camera");
    ParticleSystem& big = AddSparks("Big", {0, 0, -8}, RenderMode::Additive);
    // A point shape puts the particle exactly at the system's position, at depth 2, and zero
    // rotation keeps the quad upright, so the difference in y below is its full height. The result
    // is about 1.155 instead of the 50 asked for.
    big.shape = ParticleShape::Point;
    big.startSize = 50.0f;
    big.startRotation = 0.0f;
    world.Step(0.02f);
    big.Emit(1);

    const DrawList& frame = Build();
    const auto draws = frame.Particles(frame.cameras().at(0));
    ASSERT_EQ(draws.size(), 1u);
    const auto quad = frame.Vertices(draws[0]);
    // 2 in front of the camera, half the view height at most: 0.5 * 2 * 2 * tan(30°).
    EXPECT_NEAR(quad[2].position.y - quad[0].position.y, 2.0f * 2.0f * 0.5f * std::tan(glm::radians(30.0f)), 1e-4f);
}

// Five directional lights have some strength but four are kept, so the one of 0.25 falls out. The
// point light is left out although it is the brightest.
TEST(SceneLighting, KeepsTheStrongestDirectionalLightsAndTheLayersEachLights) {
    World world;
    auto addLight = [&](LightType type, float intensity, int mask = -1) {
        Light& light = world.CreateObject("Light").AddComponent<Light>();
        light.type = type;
        light.intensity = intensity;
        light.cullingMask = mask;
    };
    addLight(LightType::Directional, 0.5f);
    addLight(LightType::Point, 9.0f);
    addLight(LightType::Directional, 2.0f, 1 << 3);
    addLight(LightType::Directional, 0.0f);
    addLight(LightType::Directional, 1.0f);
    addLight(LightType::Directional, 1.5f);
    addLight(LightType::Directional, 0.25f);

    const SceneLighting lighting = SceneLighting::Of(world);
    ASSERT_EQ(lighting.directional.size(), 4u);
    const float strengths[] = {6.0f, 4.5f, 3.0f, 1.5f};
    // The colour already includes the intensity: the light of 2.0 comes first, with 2.0 * 3 = 6.
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(lighting.directional[i].color.r * 3.0f, strengths[i]);
    // Bit i stands for directional[i] in sorted order. The strongest light shines only on layer 3,
    // so on layer 0 the lowest bit is clear.
    EXPECT_EQ(lighting.LightsOn(3), 0b1111);
    EXPECT_EQ(lighting.LightsOn(0), 0b1110);
}

// A skinned column bent at its spine: its draw carries its bone matrices and its box the bent
// part; the file's texture shows in a slot whose material has none, a material's own wins.
TEST_F(DrawListTest, ASkinnedMeshCarriesItsBonesAndTheModelsTextureFillsAnUntexturedSlot) {
    AddCamera("Main");
    AddMesh("Plain", {2, 0, 0});
    test::SkinnedColumn column = test::AddSkinnedColumn(world, {-1, -1, 0});
    column.spine->SetLocalEulerAngles({0, 0, 90});

    const DrawList& drawn = Build();
    const auto solid = drawn.Solid(drawn.cameras().front());
    ASSERT_EQ(Names(solid).size(), 2u);
    for (const MeshDraw& d : solid) {
        const bool skinned = d.item->renderer == column.renderer;
        SCOPED_TRACE(d.item->renderer->gameObject().name);
        // Only the skinned item has bone matrices; for the plain cube the span is empty.
        EXPECT_EQ(drawn.Bones(*d.item).size(), skinned ? 2u : 0u);
        EXPECT_EQ(d.texture->get(), skinned ? column.renderer->sharedMesh->subMeshes[0].baseColorTexture.get() : nullptr);
    }
    // The column was added last and so is expected at the back; the assertion stops the test if
    // that order changes, before its bones and bounds are read.
    const FrameScene::MeshItem& item = drawn.scene().meshes.back();
    ASSERT_EQ(item.renderer, column.renderer);
    std::vector<glm::mat4> bones;
    column.renderer->AppendBoneMatrices(bones);
    EXPECT_EQ(drawn.Bones(item)[1], bones[1]);
    // The column stands at x -1, so a box taken from its unbent shape would not reach this far.
    EXPECT_LT(item.bounds.min().x, -2.4f);  // the top swung out to x -2.5

    auto own = Texture::Create(4, 4);
    column.renderer->material()->SetTexture(own);
    // The list must be built again to pick up the new texture. This refills the object that drawn
    // refers to as well.
    const DrawList& again = Build();
    for (const MeshDraw& d : again.Solid(again.cameras().front())) {
        if (d.item->renderer == column.renderer) {
            EXPECT_EQ(d.texture->get(), own.get());
        }
    }
}

}  // namespace
}  // namespace spn
