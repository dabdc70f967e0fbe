/*
 * Checks where layout puts rectangles on the screen, which scale a canvas takes for a given
 * screen, and how a position written to the Transform finds its way back into the anchored
 * position. The first test loads a scene and the others build their canvases in code. Layout runs
 * within world.Step, so a change of screen size, position or parent is followed by a step before
 * rectangles are read; ScaleFor is asked directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Slider.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

using math::test::VecNear;
using test::MakeCanvas;
using test::MakeRect;
using test::RectSpec;

// Each UiRect is a lower corner and a size, not two corners.
struct Expected {
    const char* path;
    UiRect at1280x720;  // screen pixels
    UiRect at2400x1080;
};

TEST(UiLayout, FixtureKeepsItsRectanglesRelativeToTheScreenAtTwoResolutions) {
    World world;
    world.Get<AssetCache>().SetRoot(test::Fixture(""));
    world.recordingPlatform().screenSize = {1280, 720};
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(test::Fixture("ui/hud.json")));

    // The larger screen has a scale of 1080 / 720 = 1.5. Fixed sizes and margins grow by it:
    // TopRight keeps a margin of 20, then 30. Stretched ones follow the screen: BottomBar is 2400
    // - 2 * 75 = 2250 wide.
    const Expected table[] = {
        {"Canvas/Panel", {{0, 0}, {1280, 720}}, {{0, 0}, {2400, 1080}}},
        {"Canvas/Panel/Inner", {{320, 180}, {640, 360}}, {{600, 270}, {1200, 540}}},
        {"Canvas/TopRight", {{1060, 600}, {200, 100}}, {{2070, 900}, {300, 150}}},
        {"Canvas/BottomBar", {{50, 0}, {1180, 80}}, {{75, 0}, {2250, 120}}},
        {"Canvas/BottomBar/Fill", {{50, 0}, {590, 80}}, {{75, 0}, {1125, 120}}},
        {"Canvas/Dialog", {{440, 260}, {400, 300}}, {{900, 390}, {600, 450}}},
    };
    auto check = [&](bool large) {
        for (const Expected& e : table) {
            SCOPED_TRACE(std::string(e.path) + (large ? " at 2400x1080" : " at 1280x720"));
            GameObject* go = world.FindByPath(e.path);
            // A failed assertion leaves only this lambda, so the check at the other resolution
            // still runs.
            ASSERT_NE(go, nullptr);
            const UiRect r = go->GetComponent<RectTransform>()->ScreenRect();
            const UiRect& want = large ? e.at2400x1080 : e.at1280x720;
            EXPECT_TRUE(VecNear(r.min, want.min, 1e-2f));
            EXPECT_TRUE(VecNear(r.size, want.size, 1e-2f));
        }
    };
    world.Step(0.02f);
    check(false);
    world.recordingPlatform().screenSize = {2400, 1080};
    world.Step(0.02f);  // a resized screen takes effect with the next frame's layout
    check(true);
    // The corner at pixel (900, 390) divided by 1.5 gives (600, 260).
    EXPECT_TRUE(VecNear(world.FindByPath("Canvas/Dialog")->GetComponent<RectTransform>()->CanvasRect().min,
                        glm::vec2(600, 260), 1e-2f))
        << "canvas units: the 1.5 scale divided out, a 1600x720 canvas";

    // What the scene set up works as loaded: the slider's value given before its range, the
    // panel's group alpha, the button's wiring.
    EXPECT_EQ(world.FindByPath("Canvas/BottomBar")->GetComponent<Slider>()->value(), 5);
    const auto& sprite = world.FindByPath("Canvas/TopRight")->GetComponent<Image>()->sprite;
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 4);
    // The group's half times the image's own alpha, 128 of 255.
    EXPECT_FLOAT_EQ(world.FindByPath("Canvas/Panel")->GetComponent<Image>()->DrawColor().a, 0.5f * 128 / 255);
    // Falls inside TopRight, which spans (2070, 900) to (2370, 1050) at this size. Its click hides
    // the panel.
    test::Tap(world, {2300, 1000});
    EXPECT_FALSE(world.FindByPath("Canvas/Panel")->activeSelf());
}

TEST(UiLayout, ScaleFollowsWidthHeightOrTheirBlend) {
    // A match of 0 takes the width ratio and 1 the height ratio. Between them the blend is
    // geometric: 1.875 and 1.5 give about 1.677, where a plain average would give 1.6875.
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{2400, 1080}, 0.0f, 2400.0f / 1280.0f},
        {{2400, 1080}, 1.0f, 1.5f},
        {{2400, 1080}, 0.5f, std::sqrt(2400.0f / 1280.0f * 1.5f)},
        {{640, 1440}, 0.5f, 1.0f},  // half the width, twice the height: they cancel
    };
    for (const Case& c : cases) {
        World world;
        GameObject& canvas = MakeCanvas(world, "Canvas", 0, {1280, 720}, c.match);
        EXPECT_NEAR(canvas.GetComponent<CanvasScaler>()->ScaleFor(c.screen), c.scale, 1e-4f) << c.match;
    }
}

TEST(UiLayout, MovesMadeOnTheTransformAreKept) {
    World world;
    world.recordingPlatform().screenSize = {1280, 720};
    GameObject& canvas = MakeCanvas(world, "Canvas");
    RectTransform& pointer = MakeRect(world, "Pointer", canvas, {.size = {50, 50}});
    // Lays the pointer out once, so the write below competes with a position that layout has
    // already set.
    world.Step(0.02f);

    // A follower writes screen pixels into the Transform (world x, y under a canvas are pixels).
    pointer.transform().SetPosition({100, 200, 0});
    // Layout has to take the written position over as the new anchored one instead of putting the
    // old one back.
    world.Step(0.02f);
    EXPECT_TRUE(VecNear(pointer.ScreenRect().center(), glm::vec2(100, 200), 1e-3f));
    EXPECT_TRUE(VecNear(pointer.anchoredPosition(), glm::vec2(100 - 640, 200 - 360), 1e-3f));

    // Re-parenting keeps the place on screen.
    RectTransform& corner =
        MakeRect(world, "Corner", canvas, {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .position = {300, 300}});
    // Passing true keeps the world position. The pointer at (100, 200) is then measured from the
    // corner at (300, 300), which gives (-200, -100).
    ASSERT_TRUE(pointer.transform().SetParent(&corner.transform(), true));
    world.Step(0.02f);
    EXPECT_TRUE(VecNear(pointer.ScreenRect().center(), glm::vec2(100, 200), 1e-3f));
    EXPECT_TRUE(VecNear(pointer.anchoredPosition(), glm::vec2(-200, -100), 1e-3f));
}

}  // namespace
}  // namespace spn
