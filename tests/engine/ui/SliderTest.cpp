/*
 * Checks a slider from both sides: values set in code, and values set by touches on its track. The
 * rig builds the slider with its fill and handle and records each reported value in order, so a
 * test can compare the whole history as well as the current value. Rectangles are read only after
 * a Step has brought them in line with the value.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/ui/Slider.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

using math::test::VecNear;
using test::MakeCanvas;
using test::MakeImage;
using test::MakeRect;
using test::Tap;

// A 400x40 slider in the middle of a 1280x720 screen: track from x 440 to 840.
struct SliderRig {
    // The listener holds this rig's address, so the rig must stay in place while the slider can
    // report.
    explicit SliderRig(World& world) {
        world.recordingPlatform().screenSize = {1280, 720};
        GameObject& canvas = MakeCanvas(world, "Canvas");
        Image& background = MakeImage(world, "Slider", canvas, {0, 0}, {400, 40});
        slider = &background.gameObject().AddComponent<Slider>();
        // With zero size added to full-span anchors, both areas cover the whole track, so the
        // fill's width is the value's share of 400.
        const test::RectSpec stretch{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}};
        RectTransform& fillArea = MakeRect(world, "Fill Area", background.gameObject(), stretch);
        fill = &MakeRect(world, "Fill", fillArea.gameObject(), stretch);
        fill->gameObject().AddComponent<Image>();
        RectTransform& handleArea = MakeRect(world, "Handle Area", background.gameObject(), stretch);
        handle = &MakeRect(world, "Handle", handleArea.gameObject(), {.size = {20, 0}});
        handle->gameObject().AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    std::vector<float> changes;
};

TEST(UiSlider, ClampsRoundsAndReportsChanges) {
    World world;
    SliderRig rig(world);
    Slider& s = *rig.slider;
    s.maxValue = 10.0f;
    s.wholeNumbers = true;
    // Cases build on each other: 3.2 rounds to the 3 already held and NaN arrives when 0 is held,
    // so neither adds a report.
    struct Case {
        float set;
        float value;
    } cases[] = {{3.4f, 3}, {3.2f, 3}, {3.6f, 4}, {12, 10}, {-5, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        s.SetValue(c.set);
        EXPECT_EQ(s.value(), c.value) << c.set;
    }
    EXPECT_EQ(rig.changes, (std::vector<float>{3, 4, 10, 0})) << "only changes are reported, with the new value";

    s.SetValue(7);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.7f);
    // 7 of 10 is 0.7 of the 400-unit track, or 280.
    EXPECT_NEAR(rig.fill->ScreenRect().width(), 280.0f, 1e-3f) << "the fill reaches the value";
    EXPECT_NEAR(rig.fill->ScreenRect().min.x, 440.0f, 1e-3f);
    EXPECT_NEAR(rig.handle->ScreenRect().center().x, 440.0f + 280.0f, 1e-3f) << "the handle sits at it";

    // A narrower range clamps the value it holds, and the fill follows.
    s.maxValue = 5;
    world.Step(0.02f);
    EXPECT_EQ(s.value(), 5);
    EXPECT_NEAR(rig.fill->ScreenRect().width(), 400.0f, 1e-3f);
    s.SetValueWithoutNotify(2);
    EXPECT_EQ(s.value(), 2);
    // Neither the clamp to 5 nor the silent set to 2 was reported, so 7 is still the last entry.
    EXPECT_EQ(rig.changes.back(), 7);
}

TEST(UiSlider, PressAndDragMoveTheValueUnlessNotInteractable) {
    World world;
    SliderRig rig(world);
    Slider& s = *rig.slider;
    s.maxValue = 10.0f;
    s.wholeNumbers = true;

    Tap(world, {440 + 0.7f * 400, 360});
    EXPECT_EQ(s.value(), 7);
    auto& input = world.input();
    // Pressing where the value already stands adds no second 7 to the changes.
    input.QueueTouch(0, {440 + 0.7f * 400, 360}, TouchPhase::Began);
    world.Step(0.02f);
    input.QueueTouch(0, {440 + 0.5f * 400, 365}, TouchPhase::Moved);  // a slider drags at once
    world.Step(0.02f);
    EXPECT_EQ(s.value(), 5);
    // Far off the track in both axes, yet the drag still belongs to the slider and takes it to its
    // minimum.
    input.QueueTouch(0, {300, 500}, TouchPhase::Moved);  // beyond the start: clamped
    world.Step(0.02f);
    input.QueueTouch(0, {300, 500}, TouchPhase::Ended);
    world.Step(0.02f);
    EXPECT_EQ(s.value(), 0);
    EXPECT_EQ(rig.changes, (std::vector<float>{7, 5, 0}));

    s.interactable = false;
    // This spot would give 9 if the slider still took input.
    Tap(world, {440 + 0.9f * 400, 360});
    EXPECT_EQ(s.value(), 0);
}

}  // namespace
}  // namespace spn
