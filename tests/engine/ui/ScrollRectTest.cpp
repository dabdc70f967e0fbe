/*
 * Drives a horizontal scroll view with queued touches and checks how its content moves: dragging,
 * coasting, being caught, stretching past an edge, and telling a tap on a button from a swipe.
 * Touches are queued first and handled by the following Step, so the tests queue, step and then
 * read the content's anchored x and the view's velocity. The fixture builds the scene and counts
 * the view's presses and releases through listeners.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

using test::MakeButton;
using test::MakeCanvas;
using test::MakeRect;

// A full-screen horizontal scroll view over content 3000 wide, its left edge at the view's.
class UiScroll : public ::testing::Test {
protected:
    UiScroll() {
        // Screen and canvas reference are both 1280x720, so a canvas unit is a pixel and finger
        // travel compares directly with anchored positions.
        world.recordingPlatform().screenSize = {1280, 720};
        GameObject& canvas = MakeCanvas(world, "Canvas");
        RectTransform& view =
            MakeRect(world, "View", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
        view.gameObject().AddComponent<Image>();
        content = &MakeRect(world, "Content", view.gameObject(),
                            {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {3000, 0}});
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->onPress.AddListener([this] { ++presses; });
        scroll->onRelease.AddListener([this] { ++releases; });
    }

    // A finger from x0 to x1 at y 360 in `moves` frames, lifting in the frame of the last move.
    void Swipe(float x0, float x1, int moves) {
        world.input().QueueTouch(0, {x0, 360}, TouchPhase::Began);
        world.Step(0.02f);
        for (int i = 1; i <= moves; ++i) {
            // Interpolated from the start so the last move lands on x1: 900 to 500 in 4 moves
            // visits 800, 700, 600 and 500.
            const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(moves);
            world.input().QueueTouch(0, {x, 360}, i == moves ? TouchPhase::Ended : TouchPhase::Moved);
            world.Step(0.02f);
        }
    }

    World world;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    int presses = 0;
    int releases = 0;
};

TEST_F(UiScroll, ReleasedSwipeCoastsAndDeceleratesToRest) {
    Swipe(900, 500, 4);
    EXPECT_NEAR(content->anchoredPosition().x, -400.0f + scroll->velocity.x * 0.02f, 1e-3f)
        << "the content followed the finger, then coasted one frame";
    // The finger went 100 pixels left per 0.02 s frame, 5000 a second, well beyond this bound.
    EXPECT_LT(scroll->velocity.x, -1000.0f);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    float previousSpeed = std::abs(scroll->velocity.x);
    float previousX = content->anchoredPosition().x;
    // The rate is the share of speed kept over one second, so a 0.02 s frame keeps rate^0.02 of
    // it.
    const float perFrame = std::pow(scroll->decelerationRate, 0.02f);
    int frames = 0;
    // Speed has to reach exactly zero; the cap of 1000 frames (20 s) ends the loop if it does not.
    while (scroll->velocity.x != 0.0f && frames < 1000) {
        world.Step(0.02f);
        ++frames;
        const float speed = std::abs(scroll->velocity.x);
        // The frame that comes to rest has a ratio of 0, not the decay factor, so it is left out.
        if (speed > 0.0f) {
            EXPECT_NEAR(speed / previousSpeed, perFrame, 1e-4f);
            EXPECT_LT(content->anchoredPosition().x, previousX) << "still moving left at frame " << frames;
        }
        previousSpeed = speed;
        previousX = content->anchoredPosition().x;
    }
    EXPECT_GT(frames, 100) << "a long coast";
    EXPECT_LT(frames, 1000) << "but it comes to rest";
    world.Step(0.02f);
    EXPECT_EQ(content->anchoredPosition().x, previousX);
}

TEST_F(UiScroll, AFingerCatchesTheCoastAndThePulledEdgeSpringsBack) {
    Swipe(900, 500, 4);
    for (int i = 0; i < 5; ++i) world.Step(0.02f);
    ASSERT_NE(scroll->velocity.x, 0.0f);
    // A press that does not move is enough to stop the coast, and lifting in place must not start
    // another.
    world.input().QueueTouch(1, {640, 360}, TouchPhase::Began);
    world.Step(0.02f);
    EXPECT_EQ(scroll->velocity.x, 0.0f);
    const float caught = content->anchoredPosition().x;
    world.input().QueueTouch(1, {640, 360}, TouchPhase::Ended);
    world.Step(0.02f);
    EXPECT_EQ(content->anchoredPosition().x, caught);

    // Pulled right past its left edge: it stretches less than the finger moved, then returns.
    scroll->inertia = false;
    // From rest at the left edge, all 400 pixels of the rightward drag lie beyond the content's
    // range.
    content->SetAnchoredPosition({0, 0});
    world.input().QueueTouch(0, {200, 360}, TouchPhase::Began);
    world.Step(0.02f);
    world.input().QueueTouch(0, {600, 360}, TouchPhase::Moved);
    world.Step(0.02f);
    const float stretched = content->anchoredPosition().x;
    EXPECT_GT(stretched, 0.0f);
    EXPECT_LT(stretched, 400.0f);
    world.input().QueueTouch(0, {600, 360}, TouchPhase::Ended);
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_NEAR(content->anchoredPosition().x, 0.0f, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0.0f, 1e-3f);
    // Position 1 puts the content's right edge at the view's, 3000 - 1280 = 1720 units to the
    // left.
    scroll->SetNormalizedPosition({1, 0});
    EXPECT_NEAR(content->anchoredPosition().x, -(3000.0f - 1280.0f), 1e-2f);
}

TEST_F(UiScroll, SwipingFromAButtonScrollsWithoutClickingIt) {
    int clicks = 0;
    MakeButton(world, "Pane", content->gameObject(), {0, 0}, {400, 300}, &clicks);  // centred in the content
    // The pane sits at content x 1500: on screen from x 1300 to 1700 with the content at rest.
    test::Tap(world, {1000, 360});
    // The pane is still off the 1280-wide screen, so this tap reaches the view alone and is its
    // first press.
    EXPECT_EQ(clicks, 0);
    content->SetAnchoredPosition({-1000, 0});  // pane now spans 300..700
    test::Tap(world, {500, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 2) << "the view hears presses that land on its buttons";
    // Starts on the pane: 200 pixels left take the content from -1000 to about -1200, and the lift
    // is the third release after two taps.
    Swipe(500, 300, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(content->anchoredPosition().x, -1150.0f);
    EXPECT_EQ(releases, 3);
}

}  // namespace
}  // namespace spn
