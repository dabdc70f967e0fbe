/*
 * Loads a scene file into a real window, runs a few frames, saves a screenshot and reads it back
 * to check its colours. The camera itself says where each object should appear, so the expected
 * points follow the scene rather than being written down as numbers. The picture must also show
 * enough different colours, the sky and a HUD element.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/Fixtures.hpp"
#include "support/TempFolder.hpp"
#include "tests/platform/VirtualDisplay.hpp"
#include "tests/platform/WindowTestScene.hpp"

namespace spn::test {
namespace {

// The fractions are cut off, giving the pixel that holds the point; no flip is needed, because
// loaded rows count from the bottom as screen points do.
glm::vec3 PixelAt(const Texture& picture, glm::vec2 screenPoint) {
    return glm::vec3(picture.GetPixel(static_cast<int>(screenPoint.x), static_cast<int>(screenPoint.y)));
}

// The check CI runs on the window: a scene file loaded, drawn on the virtual display through
// Mesa's software GL, saved as a screenshot, and the picture shows each coloured object where
// the camera sees it.
TEST(WindowFixtureScene, ScreenshotShowsTheColouredObjectsWhereTheCameraSeesThem) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    // The root is set before the scene is loaded, so that assets are looked up among the fixtures
    // from the start.
    world.Get<AssetCache>().SetRoot(Fixture(""));
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(Fixture("window/coloured_objects.json")));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(host->BeginFrame(world));
        world.Step(host->FrameSeconds());
        host->EndFrame(world);
    }
    TempFolder folder;
    const auto file = PicturePath(folder.path, "window_check.png");
    ASSERT_TRUE(host->Screenshot(world, file));
    std::string error;
    const auto picture = LoadTextureFile(file, &error);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, 1280);
    ASSERT_EQ(picture->height, 720);

    // Not blank: many colours across the picture.
    std::set<uint32_t> colours;
    // Pixels take four bytes, and only every 97th is sampled, about 9500 of 921600. As 1280 is no
    // multiple of 97, the samples shift from row to row instead of staying in the same columns.
    for (size_t i = 0; i + 3 < picture->pixels.size(); i += 4 * 97)
        colours.insert(uint32_t(picture->pixels[i]) << 16 | uint32_t(picture->pixels[i + 1]) << 8 |
                       picture->pixels[i + 2]);
    EXPECT_GT(colours.size(), 20u);

    const Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    auto onScreen = [&](const char* name) {
        const GameObject* object = world.Find(name);
        // An ASSERT cannot be used in a lambda that returns a value, so a missing object is
        // recorded as a failure and the origin is returned in its place.
        EXPECT_NE(object, nullptr) << name;
        return object ? glm::vec2(camera->WorldToScreenPoint(object->transform().Position())) : glm::vec2(0.0f);
    };
    const glm::vec2 cube = onScreen("Red Cube");
    const glm::vec2 sphere = onScreen("Green Sphere");
    // The picture's middle is x 640: the cube must be left of it and the sphere right, which would
    // catch a mirrored picture.
    EXPECT_LT(cube.x, 640.0f);
    EXPECT_GT(sphere.x, 640.0f);
    EXPECT_TRUE(IsReddish(PixelAt(*picture, cube)));
    EXPECT_TRUE(IsGreenish(PixelAt(*picture, sphere)));
    // 0x1A is 26, so each channel should be near 26 / 255 = 0.10.
    EXPECT_TRUE(Near(PixelAt(*picture, {1270, 700}), glm::vec3(0x1A / 255.0f)));  // sky above the floor

    GameObject* badge = world.Find("HUD/Badge");
    ASSERT_NE(badge, nullptr);
    // UI elements need no camera: their screen rectangle is already in the picture's pixels.
    const glm::vec3 yellow = PixelAt(*picture, badge->GetComponent<RectTransform>()->ScreenRect().center());
    EXPECT_TRUE(Near(yellow, {1.0f, 0xD7 / 255.0f, 0.0f}));
}

}  // namespace
}  // namespace spn::test
