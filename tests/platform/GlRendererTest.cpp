#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/render/Texture.hpp"
#include "platform/gl/Gl.hpp"
#include "platform/render/GlRenderer.hpp"
#include "tests/platform/VirtualDisplay.hpp"
#include "tests/platform/WindowTestScene.hpp"

namespace spn::test {
namespace {

const glm::vec4 kBackground{0.1f, 0.1f, 0.1f, 1.0f};
const glm::vec3 kBackgroundRgb{0.1f, 0.1f, 0.1f};

TEST(GlRenderer, DrawsLitMeshesWhereTheCameraLooksAndCullsByLayer) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    Camera& camera = AddCamera(world, {0, 0, -10}, kBackground);
    camera.cullingMask = ~(1 << 9);
    camera.layerCullDistances[10] = 5.0f;
    AddSun(world);
    AddMesh(world, "Red", MakeCube(), {1, 0, 0, 1}, {-3, 0, 0}, 2.0f);
    AddMesh(world, "Green", MakeSphere(), {0, 1, 0, 1}, {3, 0, 0}, 2.0f);
    AddMesh(world, "Masked", MakeCube(), {0, 0, 1, 1}, {0, 2.5f, 0}, 1.5f, 9);
    AddMesh(world, "TooFar", MakeCube(), {1, 1, 0, 1}, {0, -2.5f, 0}, 1.5f, 10);
    world.Step(0.02f);

    const Pixels picture = DrawAndRead(*host, world);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    EXPECT_TRUE(IsReddish(ColourAt(picture, ScreenOf(camera, {-3, 0, 0}))));
    EXPECT_TRUE(IsGreenish(ColourAt(picture, ScreenOf(camera, {3, 0, 0}))));
    // The masked layer and the layer past its distance leave the background showing.
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {0, 2.5f, 0})), kBackgroundRgb));
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {0, -2.5f, 0})), kBackgroundRgb));
    EXPECT_TRUE(Near(ColourAt(picture, {5, 5}), kBackgroundRgb));
    // Lit: the sun makes faces differ from the flat colour, ambient keeps the dark side visible.
    const glm::vec3 red = ColourAt(picture, ScreenOf(camera, {-3, 0, 0}));
    EXPECT_LT(red.r, 0.99f);
    EXPECT_EQ(host->renderer()->stats().culled, 2);
}

TEST(GlRenderer, DrawsCamerasInDepthOrderInTheirViewports) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    // Made first but drawn last: depth decides, not creation order.
    Camera& inset = AddCamera(world, {0, 0, -10}, {1, 0, 0, 1});
    inset.depth = 5.0f;
    inset.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    Camera& main = AddCamera(world, {0, 0, -10}, {0, 0, 1, 1});
    main.depth = -1.0f;
    // An overlay that keeps the colour below and draws a cube on top of everything.
    Camera& overlay = AddCamera(world, {0, 0, -10}, {0, 0, 0, 1});
    overlay.depth = 10.0f;
    overlay.clearFlags = CameraClearFlags::Depth;
    overlay.cullingMask = 1 << 12;
    AddMesh(world, "Overlay cube", MakeCube(), {0, 1, 0, 1}, {-4, -2, 0}, 1.0f, 12);
    AddMesh(world, "Hidden behind the overlay", MakeCube(), {1, 1, 1, 1}, {-4, -2, 3}, 3.0f);
    // The inset camera's cube, on its own layer only it draws.
    inset.cullingMask = 1 << 13;
    main.cullingMask = ~((1 << 12) | (1 << 13));
    AddMesh(world, "Inset cube", MakeCube(), {1, 1, 1, 1}, {0, 0, 0}, 2.0f, 13);
    AddSun(world);
    world.Step(0.02f);

    const Pixels picture = DrawAndRead(*host, world);
    EXPECT_TRUE(IsBluish(ColourAt(picture, {100, 100})));
    EXPECT_TRUE(IsBluish(ColourAt(picture, {1200, 100})));
    EXPECT_TRUE(IsReddish(ColourAt(picture, {700, 400})));
    EXPECT_TRUE(IsReddish(ColourAt(picture, {1270, 710})));
    // The inset draws its cube at the centre of its own quarter.
    EXPECT_FALSE(IsReddish(ColourAt(picture, {960, 540})));
    EXPECT_TRUE(IsGreenish(ColourAt(picture, ScreenOf(overlay, {-4, -2, 0}))));
    EXPECT_EQ(host->renderer()->stats().cameras, 3);
}

// Two quads side by side in one mesh, one submesh each.
std::shared_ptr<Mesh> TwoQuads() {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2, -1, 0}, {-2, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 1, 0}, {2, 1, 0}, {2, -1, 0}};
    mesh->normals.assign(8, glm::vec3(0, 0, -1));
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh->subMeshes = {{0, 6}, {6, 6}};
    mesh->RecalculateBounds();
    return mesh;
}

TEST(GlRenderer, DrawsEachSubmeshWithItsMaterialSlotAndUpdatesTexturesInPlace) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    Camera& camera = AddCamera(world, {0, 0, -5}, kBackground);
    MeshRenderer& renderer = AddMesh(world, "Two quads", TwoQuads(), {1, 1, 1, 1}, {0, 0, 0});
    auto painted = Texture::Create(4, 4, {1, 0, 0, 1});
    auto left = Material::Create({1, 1, 1, 1});
    left->unlit = true;
    left->SetTexture(painted);
    auto right = Material::Create({0, 1, 0, 1});
    right->unlit = true;
    renderer.materials = {left, right};
    world.Step(0.02f);

    Pixels picture = DrawAndRead(*host, world);
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {-1, 0, 0})), {1, 0, 0}));
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {1, 0, 0})), {0, 1, 0}));

    // Painting at run time: the next frame shows it from the same texture, updated in place.
    painted->Fill({0, 0, 1, 1});
    picture = DrawAndRead(*host, world);
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {-1, 0, 0})), {0, 0, 1}));
    EXPECT_EQ(host->renderer()->gpu().TextureFor(painted).allocations(), 1);
    EXPECT_EQ(host->renderer()->gpu().textures().uploads(), 2);
    picture = DrawAndRead(*host, world);
    EXPECT_EQ(host->renderer()->gpu().textures().uploads(), 2);  // unchanged: no upload

    // An empty slot draws nothing; the other submesh still draws.
    renderer.materials = {nullptr, right};
    picture = DrawAndRead(*host, world);
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {-1, 0, 0})), kBackgroundRgb));
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {1, 0, 0})), {0, 1, 0}));
}

TEST(GlRenderer, DrawsParticlesAsCameraFacingQuads) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    Camera& camera = AddCamera(world, {0, 0, -10}, kBackground);
    GameObject& sparks = world.CreateObject("Sparks");
    sparks.transform().SetPosition({2, 1, 0});
    ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    system.shape = ParticleShape::Point;
    system.startSpeed = 0.0f;
    system.startSize = 1.0f;
    system.startColor = {1, 0.5f, 0, 1};
    ParticleSystemRenderer& renderer = sparks.AddComponent<ParticleSystemRenderer>();
    auto additive = Material::Create({1, 1, 1, 1});
    additive->renderMode = RenderMode::Additive;
    renderer.SetMaterial(additive);
    world.Step(0.02f);
    system.Emit(10);

    const Pixels picture = DrawAndRead(*host, world);
    // Ten additive puffs on one spot: the centre glows orange, the space beside stays dark.
    const glm::vec3 centre = ColourAt(picture, ScreenOf(camera, {2, 1, 0}));
    EXPECT_GT(centre.r, 0.8f);
    EXPECT_GT(centre.g, 0.3f);
    EXPECT_LT(centre.b, 0.2f);
    EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {-2, 1, 0})), kBackgroundRgb));
    EXPECT_EQ(host->renderer()->stats().particles, 10);
}

TEST(GlRenderer, OutlinesHighlightedObjectsEvenBehindOthers) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    Camera& camera = AddCamera(world, {0, 0, -10}, kBackground);
    AddSun(world);
    MeshRenderer& lit = AddMesh(world, "Screw", MakeCube(), {0.5f, 0.5f, 0.5f, 1}, {-3, 0, 0}, 2.0f);
    lit.highlighted = true;
    lit.highlightColor = {1, 0, 1, 1};
    MeshRenderer& plain = AddMesh(world, "Bolt", MakeCube(), {0.5f, 0.5f, 0.5f, 1}, {3, 0, 0}, 2.0f);
    // A wall in front of the screw's right side: the rim still shows over it.
    AddMesh(world, "Wall", MakeCube(), {0.2f, 0.2f, 0.6f, 1}, {-0.9f, 0, -3}, 2.0f);
    world.Step(0.02f);

    Pixels picture = DrawAndRead(*host, world);
    // Just outside the silhouette: a point on its left or right edge, moved out by half the rim.
    auto rimBeside = [&](const glm::vec3& edgePoint, float side) {
        glm::vec2 at = ScreenOf(camera, edgePoint);
        at.x += side * 1.5f;
        return ColourAt(picture, at);
    };
    const glm::vec3 magenta{1, 0, 1};
    EXPECT_TRUE(Near(rimBeside({-4, 0, -1}, -1), magenta));
    EXPECT_TRUE(Near(rimBeside({-2, 0, 1}, 1), magenta));  // over the wall
    EXPECT_FALSE(Near(rimBeside({2, 0, 1}, -1), magenta));
    // Inside, the object looks as it would without the rim.
    EXPECT_TRUE(
        Near(ColourAt(picture, ScreenOf(camera, {-3.5f, 0, -1})), ColourAt(picture, ScreenOf(camera, {2.5f, 0, -1}))));
    EXPECT_EQ(host->renderer()->stats().outlines, 1);

    plain.highlighted = true;
    lit.highlighted = false;
    picture = DrawAndRead(*host, world);
    EXPECT_FALSE(Near(rimBeside({-4, 0, -1}, -1), magenta));
    EXPECT_TRUE(Near(rimBeside({2, 0, 1}, -1), glm::vec3(plain.highlightColor), 0.05f));
    EXPECT_EQ(host->renderer()->stats().outlines, 1);
}

// Phones run OpenGL ES 3.0: the same shaders must build and draw there.
TEST(GlRenderer, DrawsTheSameOnOpenGlEs) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    WindowOptions options;
    options.glesOnly = true;
    auto host = OpenTestWindow(world, options);
    ASSERT_TRUE(host);
    EXPECT_FALSE(epoxy_is_desktop_gl());
    Camera& camera = AddCamera(world, {0, 0, -10}, kBackground);
    AddSun(world);
    MeshRenderer& cube = AddMesh(world, "Red", MakeCube(), {1, 0, 0, 1}, {-3, 0, 0}, 2.0f);
    cube.highlighted = true;
    GameObject& sparks = world.CreateObject("Sparks");
    sparks.transform().SetPosition({3, 0, 0});
    ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
    system.playOnAwake = false;
    system.shape = ParticleShape::Point;
    system.startSpeed = 0.0f;
    system.startColor = {0, 1, 0, 1};
    sparks.AddComponent<ParticleSystemRenderer>();
    world.Step(0.02f);
    system.Emit(1);

    const Pixels picture = DrawAndRead(*host, world);
    EXPECT_TRUE(IsReddish(ColourAt(picture, ScreenOf(camera, {-3, 0, 0}))));
    EXPECT_TRUE(IsGreenish(ColourAt(picture, ScreenOf(camera, {3, 0, 0}))));
    EXPECT_EQ(host->renderer()->stats().outlines, 1);
}

// The skinned column of the kit, twice its size, bent a quarter turn at its spine: the top
// swings out to the left, in the green of its texture; the foot stays, in the red. Desktop GL
// and GLES alike.
TEST(GlRenderer, BendsASkinnedMeshByItsBonesAndShowsTheModelsTexture) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLES 3" : "GL 3.3");
        World world;
        WindowOptions options;
        options.glesOnly = gles;
        auto host = OpenTestWindow(world, options);
        ASSERT_TRUE(host);
        EXPECT_EQ(epoxy_is_desktop_gl(), !gles);
        SkinnedColumn column = AddSkinnedColumn(world, {1, -2, 0});
        column.rig->transform().SetLocalScale(glm::vec3(2.0f));
        column.spine->SetLocalEulerAngles({0, 0, 90});
        Camera& camera = AddCamera(world, {0, 0, -10}, kBackground);
        AddSun(world, {20, -10, 0});
        world.Step(0.02f);

        const Pixels picture = DrawAndRead(*host, world);
        EXPECT_TRUE(IsGreenish(ColourAt(picture, ScreenOf(camera, {-1.5f, 0, 0}))));
        EXPECT_TRUE(IsReddish(ColourAt(picture, ScreenOf(camera, {0, -1.2f, 0}))));
        EXPECT_TRUE(Near(ColourAt(picture, ScreenOf(camera, {0, 1.5f, 0})), kBackgroundRgb));
        host->Close(world);
    }
}

}  // namespace
}  // namespace spn::test
