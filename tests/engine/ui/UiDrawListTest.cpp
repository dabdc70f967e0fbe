/*
 * Checks the flat list of draws built from a UI tree: which graphics produce one, in which order,
 * and with what vertices, colours, text requests and clip rectangles. The fixture places objects
 * by their lower-left corners, a Step lays them out, and Build then refills the one shared list
 * from the world. Expected numbers are screen pixels with y pointing up. The triangles of partly
 * filled images are also checked on their own, in a unit square.
 */
#include "engine/ui/UiDrawList.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiGeometry.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

using test::MakeCanvas;
using test::MakeRect;

class UiDrawListTest : public ::testing::Test {
protected:
    // A rectangle placed by its lower-left corner in its parent, in canvas units.
    RectTransform& Place(const char* name, GameObject& parent, glm::vec2 lowerLeft, glm::vec2 size) {
        // Zero anchors and pivot make the position a plain offset between lower-left corners, so
        // nested offsets simply add up.
        return MakeRect(
            world, name, parent,
            {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = lowerLeft, .size = size});
    }
    Image& PlaceImage(const char* name, GameObject& parent, glm::vec2 lowerLeft, glm::vec2 size,
                      glm::vec4 colour = glm::vec4(1.0f)) {
        Image& image = Place(name, parent, lowerLeft, size).gameObject().AddComponent<Image>();
        image.color = colour;
        return image;
    }

    const UiDrawList& Build() {
        // Build replaces the earlier contents, so take the draws again after each call instead of
        // keeping references.
        list.Build(world);
        return list;
    }

    World world;  // a 1280x720 screen
    UiDrawList list;
};

TEST_F(UiDrawListTest, ImagesCoverTheirRectanglesInGroupAlphaAndFilledOnesTheirShare) {
    GameObject& canvas = MakeCanvas(world, "Canvas");
    auto sprite = Texture::Create(2, 2);
    PlaceImage("Solid", canvas, {50, 50}, {200, 100}, {1, 0, 0, 1}).sprite = sprite;
    RectTransform& faded = Place("Faded", canvas, {0, 0}, {1280, 720});
    faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    PlaceImage("Half", faded.gameObject(), {300, 50}, {200, 100});
    // Zero alpha gives no draw at all, and neither does the zero fill amount of the ring below.
    PlaceImage("Invisible", canvas, {0, 0}, {10, 10}, {1, 1, 1, 0});
    Image& bar = PlaceImage("Bar", canvas, {50, 300}, {400, 50}, {0, 1, 0, 1});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.25f;
    Image& empty = PlaceImage("Empty ring", canvas, {600, 300}, {200, 200});
    empty.type = ImageType::Filled;
    empty.fillAmount = 0.0f;
    world.Step(0.02f);

    const UiDrawList& ui = Build();
    EXPECT_EQ(ui.canvases(), 1);
    // Solid, Half and Bar remain; Faded carries only a group, no graphic of its own.
    ASSERT_EQ(ui.draws().size(), 3u);
    const UiDraw& solid = ui.draws()[0];
    EXPECT_EQ(solid.texture, sprite);
    EXPECT_FALSE(solid.text);
    EXPECT_FALSE(solid.clip);
    // Two triangles sharing the diagonal: lower-left, upper-left, upper-right, then lower-left,
    // upper-right, lower-right.
    const std::vector<glm::vec2> corners{{50, 50}, {50, 150}, {250, 150}, {50, 50}, {250, 150}, {250, 50}};
    const auto vertices = ui.Vertices(solid);
    ASSERT_EQ(vertices.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        EXPECT_EQ(vertices[i].position, corners[i]);
        // The uv runs from 0 to 1 across the rectangle: corner (250, 50) gives (200, 0) / (200,
        // 100) = (1, 0).
        EXPECT_EQ(vertices[i].uv, (corners[i] - glm::vec2(50, 50)) / glm::vec2(200, 100));
        EXPECT_EQ(vertices[i].color, glm::vec4(1, 0, 0, 1));
    }
    // White at full alpha times the parent group's 0.5.
    EXPECT_EQ(ui.draws()[1].color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(ui.draws()[1].texture, nullptr);  // plain white
    float right = 0.0f;
    for (const UiVertex& v : ui.Vertices(ui.draws()[2])) right = std::max(right, v.position.x);
    // A quarter of the 400-wide bar is 100, counted from its left edge at 50.
    EXPECT_FLOAT_EQ(right, 150.0f);
}

TEST(UiGeometry, FilledImagesShowTheirShareFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 min, max;  // the box the triangles fill
        size_t points;
    };
    // Origin 1 fills from the right, so a quarter covers x 0.75 to 1; an amount of 2 acts as 1. A
    // full circle still takes 6 points, two triangles, fewer than a fan round the centre would
    // need.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, {0, 0}, {0.25f, 1}, 6},
        {FillMethod::Horizontal, 1, true, 0.25f, {0.75f, 0}, {1, 1}, 6},
        {FillMethod::Vertical, 0, true, 0.5f, {0, 0}, {1, 0.5f}, 6},
        {FillMethod::Vertical, 1, true, 2.0f, {0, 0}, {1, 1}, 6},
        // From the top, clockwise, a quarter is the upper-right quarter: two triangles of the fan.
        {FillMethod::Radial360, 2, true, 0.25f, {0.5f, 0.5f}, {1, 1}, 6},
        {FillMethod::Radial360, 2, false, 0.25f, {0, 0.5f}, {0.5f, 1}, 6},
        {FillMethod::Radial360, 0, true, 1.0f, {0, 0}, {1, 1}, 6},
        {FillMethod::Radial360, 0, true, 0.0f, {0, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<glm::vec2> points = FillTriangles(c.method, c.origin, c.clockwise, c.amount);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                        << c.amount);
        ASSERT_EQ(points.size(), c.points);
        // With no points the bounds below would keep their starting values and fail the
        // comparison.
        if (points.empty()) continue;
        // Each bound starts at the opposite end of the unit square, so the first point replaces
        // both.
        glm::vec2 lo(1.0f), hi(0.0f);
        for (const glm::vec2& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_NEAR(lo.x, c.min.x, 1e-5f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-5f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-5f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-5f);
    }
    const std::array<glm::vec2, 4> corners{glm::vec2(10, 20), glm::vec2(10, 60), glm::vec2(110, 60),
                                           glm::vec2(110, 20)};
    // Corners run lower-left, upper-left, upper-right, lower-right: x is 10 + 0.5 * 100 and y is
    // 20 + 0.25 * 40.
    EXPECT_EQ(PointInRect(corners, {0.5f, 0.25f}), glm::vec2(60, 30));
}

TEST_F(UiDrawListTest, TextsAreSizedByTheirCanvasAndLaidInTheirRectangleOnWholePixels) {
    GameObject& canvas = MakeCanvas(world, "Canvas", 0, {640, 360});  // two pixels a unit
    Text& label = Place("Label", canvas, {50, 250}, {250, 50}).gameObject().AddComponent<Text>();
    label.text = "Level Completed";
    label.fontSize = 24;
    label.color = {1, 1, 1, 1};
    // A text with no characters and one with size 0 must add no draw, which leaves the label's as
    // the only one.
    Place("Blank", canvas, {0, 0}, {100, 100}).gameObject().AddComponent<Text>();
    Text& none = Place("No size", canvas, {0, 0}, {100, 100}).gameObject().AddComponent<Text>();
    none.text = "x";
    none.fontSize = 0;
    world.Step(0.02f);

    // The rectangle spans y 500 to 600, so a top-aligned picture starts at 600 - 41 = 559.
    // Centring gives 100 + 399 / 2 = 299.5 and 500 + 59 / 2 = 529.5, which land on 300 and 530.
    const struct {
        TextAnchor anchor;
        TextJustify justify;
        glm::vec2 at;  // where a 101x41 picture's lower-left corner goes in the 500x100 rectangle at (100, 500)
    } cases[] = {
        {TextAnchor::UpperLeft, TextJustify::Left, {100, 559}},
        {TextAnchor::MiddleCenter, TextJustify::Center, {300, 530}},
        {TextAnchor::LowerRight, TextJustify::Right, {499, 500}},
    };
    for (const auto& c : cases) {
        label.alignment = c.anchor;
        // The new alignment is picked up by Build itself, with no Step in between.
        const UiDrawList& ui = Build();
        ASSERT_EQ(ui.draws().size(), 1u);
        const UiDraw& draw = ui.draws()[0];
        ASSERT_TRUE(draw.text);
        // A text draw has no vertices in the list; its quad is made by AppendQuad once the
        // picture's size is known.
        EXPECT_EQ(draw.vertexCount, 0u);
        EXPECT_EQ(*draw.text->text, "Level Completed");
        // Canvas units become pixels at a scale of 2: font size 24 gives 48 and width 250 gives
        // 500.
        EXPECT_EQ(draw.text->pixelSize, 48);
        EXPECT_EQ(draw.text->wrapWidth, 500);
        EXPECT_EQ(draw.text->justify, c.justify);
        std::vector<UiVertex> quad;
        draw.text->AppendQuad({101, 41}, draw.color, quad);
        ASSERT_EQ(quad.size(), 6u);
        EXPECT_EQ(quad[0].position, c.at);
        // Index 2 is the upper-right corner, in the same vertex order as an image's.
        EXPECT_EQ(quad[2].position, c.at + glm::vec2(101, 41));
        EXPECT_EQ(quad[2].uv, glm::vec2(1, 1));
        EXPECT_EQ(quad[0].color, glm::vec4(1, 1, 1, 1));
    }
}

TEST_F(UiDrawListTest, GraphicsInsideScrollViewsAreClippedToTheirViewports) {
    GameObject& canvas = MakeCanvas(world, "Canvas");
    RectTransform& view = Place("Scroll View", canvas, {100, 100}, {300, 200});
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    // The half unit puts the viewport at x 110.5 to 390.5, which rounds outwards to 110 and 391, a
    // width of 281.
    RectTransform& viewport = Place("Viewport", view.gameObject(), {10.5f, 10}, {280, 180});
    scroll.viewport = &viewport;
    Image& content = PlaceImage("Content", viewport.gameObject(), {0, 0}, {800, 180});
    PlaceImage("Scrollbar", view.gameObject(), {290, 0}, {10, 200});  // beside the viewport: not cut
    // A scroll view in the content, hanging past the outer viewport's top: cut to both.
    RectTransform& inner = Place("Inner", content.gameObject(), {20, 100}, {100, 200});
    // No viewport is assigned, so this view clips to its own rectangle. That spans y 210 to 410,
    // and the outer viewport's top at 290 leaves 80 of its 200.
    inner.gameObject().AddComponent<ScrollRect>();
    PlaceImage("Inner content", inner.gameObject(), {0, 0}, {100, 200});
    PlaceImage("Outside", canvas, {0, 0}, {50, 50});
    world.Step(0.02f);

    auto clips = [&] {
        const UiDrawList& ui = Build();
        std::vector<std::optional<glm::ivec4>> out;
        for (const UiDraw& d : ui.draws()) out.push_back(d.clip);
        return out;
    };
    // In hierarchy order: Content, Inner content, Scrollbar, Outside. Fractional edges round outwards.
    using Clips = std::vector<std::optional<glm::ivec4>>;
    EXPECT_EQ(clips(),
              (Clips{glm::ivec4(110, 110, 281, 180), glm::ivec4(130, 210, 101, 80), std::nullopt, std::nullopt}));

    // Disabling the outer view lifts only its own clip: the inner content regains its full 200
    // height but stays cut to the inner view.
    scroll.SetEnabled(false);
    EXPECT_EQ(clips(), (Clips{std::nullopt, glm::ivec4(130, 210, 101, 200), std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace spn
