/*
 * Draws small canvases over a plain grey scene in a real window and checks single pixels, painted
 * areas and the renderer's counters. A test moves itself to the virtual display, builds a world
 * with a camera and a canvas, steps it once so that the layout is there to draw, then draws and
 * reads the picture back. Places are in pixels from the lower-left corner of a 1280x720 picture,
 * unless a test anchors its elements otherwise.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "platform/render/GlRenderer.hpp"
#include "tests/platform/VirtualDisplay.hpp"
#include "tests/platform/WindowTestScene.hpp"

namespace spn::test {
namespace {

// The camera clears to this colour and the checks compare against the RGB copy below, so the two
// must be changed together.
const glm::vec4 kBackground{0.1f, 0.1f, 0.1f, 1.0f};
const glm::vec3 kBackgroundRgb{0.1f, 0.1f, 0.1f};

// A rectangle at a place on the screen, from its lower-left corner, in pixels.
RectTransform& Place(GameObject& object, glm::vec2 lowerLeft, glm::vec2 size) {
    // An object that already has a RectTransform keeps it and is only moved.
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    // With both anchors and the pivot in the lower-left corner, the anchored position is the
    // rectangle's own corner and sizeDelta its full size. This matches screen pixels as long as
    // the parent's corner is at the screen's corner.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    rect->pivot = glm::vec2(0.0f);
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(lowerLeft);
    return *rect;
}

// The place counts from the parent's lower-left corner, so an image inside a scroll view moves
// with the view.
Image& AddImage(GameObject& parent, const char* name, glm::vec2 lowerLeft, glm::vec2 size, glm::vec4 colour) {
    GameObject& object = parent.world().CreateObject(name, &parent.transform());
    Place(object, lowerLeft, size);
    Image& image = object.AddComponent<Image>();
    image.color = colour;
    return image;
}

GameObject& AddCanvas(World& world) {
    GameObject& object = world.CreateObject("Canvas");
    object.AddComponent<Canvas>();
    return object;
}

// Pixels in a box whose colour differs from the background.
int PaintedIn(const Pixels& picture, glm::ivec2 lowerLeft, glm::ivec2 size) {
    int painted = 0;
    // The box leaves out its upper edges: {100, 500} with size {500, 100} covers x 100 to 599 and
    // y 500 to 599. Reading outside the picture is up to the caller to avoid.
    for (int y = lowerLeft.y; y < lowerLeft.y + size.y; ++y)
        for (int x = lowerLeft.x; x < lowerLeft.x + size.x; ++x)
            if (!Near(ColourAt(picture, glm::vec2(x, y)), kBackgroundRgb, 0.05f)) ++painted;
    return painted;
}

TEST(UiPass, DrawsImagesWithGroupAlphaAndFillOverTheScene) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    AddCamera(world, {0, 0, -10}, kBackground);
    GameObject& canvas = AddCanvas(world);
    AddImage(canvas, "Solid", {50, 50}, {200, 100}, {1, 0, 0, 1});
    GameObject& faded = world.CreateObject("Faded", &canvas.transform());
    // The group covers the whole screen so that its child's place is still a screen position.
    Place(faded, {0, 0}, {1280, 720});
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    AddImage(faded, "Half", {300, 50}, {200, 100}, {1, 1, 1, 1});
    Image& bar = AddImage(canvas, "Bar", {50, 300}, {400, 50}, {0, 1, 0, 1});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    // A quarter of 400 pixels fills x from 50 to 150, so the check at 100 finds green and the one
    // at 300 finds the background.
    bar.fillAmount = 0.25f;
    Image& ring = AddImage(canvas, "Ring", {600, 300}, {200, 200}, {0, 0, 1, 1});
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;  // top, clockwise: a quarter covers the upper-right
    ring.fillAmount = 0.25f;
    world.Step(0.02f);

    const Pixels picture = DrawAndRead(*host, world);
    EXPECT_TRUE(Near(ColourAt(picture, {150, 100}), {1, 0, 0}));
    EXPECT_TRUE(Near(ColourAt(picture, {400, 100}), glm::vec3(0.55f), 0.02f));  // half white over 0.1 grey
    EXPECT_TRUE(Near(ColourAt(picture, {100, 325}), {0, 1, 0}));
    EXPECT_TRUE(Near(ColourAt(picture, {300, 325}), kBackgroundRgb));
    // The ring's centre is {700, 400}. The three checks lie 50 pixels off it, to the upper right,
    // upper left and lower right, and only the first is in the filled quarter.
    EXPECT_TRUE(Near(ColourAt(picture, {750, 450}), {0, 0, 1}));
    EXPECT_TRUE(Near(ColourAt(picture, {650, 450}), kBackgroundRgb));
    EXPECT_TRUE(Near(ColourAt(picture, {750, 350}), kBackgroundRgb));
    EXPECT_EQ(host->renderer()->stats().canvases, 1);
}

TEST(UiPass, DrawsTextCachedByContentAndClipsScrollViews) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    AddCamera(world, {0, 0, -10}, kBackground);
    GameObject& canvas = AddCanvas(world);
    GameObject& label = world.CreateObject("Label", &canvas.transform());
    Place(label, {100, 500}, {500, 100});
    Text& text = label.AddComponent<Text>();
    text.text = "Level Completed";
    text.fontSize = 48;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAnchor::MiddleCenter;

    // A scroll view whose content hangs past its viewport on the right.
    GameObject& view = world.CreateObject("Scroll View", &canvas.transform());
    Place(view, {100, 100}, {300, 200});
    view.AddComponent<ScrollRect>();
    AddImage(view, "Content", {0, 0}, {800, 200}, {1, 1, 0, 1});
    world.Step(0.02f);

    Pixels picture = DrawAndRead(*host, world);
    // The text checks use loose lower limits, since the exact number of painted pixels depends on
    // how the glyphs are drawn.
    EXPECT_GT(PaintedIn(picture, {100, 500}, {500, 100}), 1000);
    // This strip ends at y 489, 10 pixels below the label's box, so text that slipped out
    // downwards would show here.
    EXPECT_EQ(PaintedIn(picture, {100, 400}, {500, 90}), 0);
    EXPECT_TRUE(Near(ColourAt(picture, {300, 200}), {1, 1, 0}));
    // The content reaches from x 100 to 900 but the view ends at 400, so without clipping this
    // point would be yellow.
    EXPECT_TRUE(Near(ColourAt(picture, {450, 200}), kBackgroundRgb));
    EXPECT_EQ(host->renderer()->stats().textUploads, 1);

    // The same text next frame comes from the cache; a new text is drawn anew.
    picture = DrawAndRead(*host, world);
    EXPECT_EQ(host->renderer()->stats().textUploads, 0);
    text.text = "Level Failed";
    picture = DrawAndRead(*host, world);
    EXPECT_EQ(host->renderer()->stats().textUploads, 1);
    EXPECT_GT(PaintedIn(picture, {100, 500}, {500, 100}), 800);
}

TEST(UiPass, CanvasesKeepClearOfTheSafeAreaInsets) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    WindowOptions options;
    options.safeAreaInsets = {40, 60, 0, 30};  // left, top, right, bottom: a notch at the top
    auto host = OpenTestWindow(world, options);
    ASSERT_TRUE(host);
    AddCamera(world, {0, 0, -10}, kBackground);
    GameObject& canvas = AddCanvas(world);
    GameObject& corner = world.CreateObject("Top left", &canvas.transform());
    RectTransform& rect = corner.AddComponent<RectTransform>();
    // Anchored and pivoted at the top left, the element hangs from the corner of the safe area.
    // The insets put that corner at x 40 and y 720 - 60 = 660, so the element covers x 40 to 140
    // and y 610 to 660.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0, 1);
    rect.sizeDelta = {100, 50};
    corner.AddComponent<Image>().color = {1, 0, 0, 1};
    GameObject& bottom = world.CreateObject("Bottom bar", &canvas.transform());
    RectTransform& bar = bottom.AddComponent<RectTransform>();
    // Anchors at 0 and 1 stretch the bar across the safe area, and a sizeDelta of 0 adds nothing
    // to that: x 40 to 1280, with y from 30 to 50.
    bar.anchorMin = {0, 0};
    bar.anchorMax = {1, 0};
    bar.pivot = {0.5f, 0};
    bar.sizeDelta = {0, 20};
    bottom.AddComponent<Image>().color = {0, 1, 0, 1};
    world.Step(0.02f);

    const Pixels picture = DrawAndRead(*host, world);
    EXPECT_TRUE(Near(ColourAt(picture, {90, 635}), {1, 0, 0}));
    EXPECT_TRUE(Near(ColourAt(picture, {20, 700}), kBackgroundRgb));  // under the notch
    EXPECT_TRUE(Near(ColourAt(picture, {640, 40}), {0, 1, 0}));
    EXPECT_TRUE(Near(ColourAt(picture, {640, 15}), kBackgroundRgb));
    EXPECT_TRUE(Near(ColourAt(picture, {20, 40}), kBackgroundRgb));
    // The right inset is 0, so the bar must reach almost to the edge here, while the left inset
    // keeps x 20 empty above.
    EXPECT_TRUE(Near(ColourAt(picture, {1275, 40}), {0, 1, 0}));
    // Pointers hit the element where it is drawn.
    EXPECT_TRUE(rect.ContainsScreenPoint({90, 635}));
    EXPECT_FALSE(rect.ContainsScreenPoint({20, 700}));
}

}  // namespace
}  // namespace spn::test
