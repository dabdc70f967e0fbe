#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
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

}  // namespace
}  // namespace spn::test
