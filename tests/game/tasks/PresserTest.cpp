#include "game/tasks/Presser.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/ui/Slider.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

// A binary fraction of a second, so that fills add up exactly.
constexpr float kTick = 1.0f / 64.0f;

class PresserTest : public ::testing::Test {
protected:
    Presser& Make(float multSpeed, float speed, float min = 0.0f, float max = 1.0f) {
        GameObject& bar = world.CreateObject("Gauge");
        slider = &bar.AddComponent<Slider>();
        slider->minValue = min;
        slider->maxValue = max;
        slider->RestoreValue(max);  // the scene's value, which the start puts back to the minimum
        presser = &world.CreateObject("Pump").AddComponent<Presser>();
        presser->slider = slider;
        presser->multSpeed = multSpeed;
        presser->speed = speed;
        completed.Listen(presser->sliderCompletedTask);
        released.Listen(presser->sliderUpTask);
        advanced.Listen(presser->sliderDownTask);
        world.Step(kTick);
        return *presser;
    }
    // Steps until the presser completes (or gives up); the frames it took.
    int HoldUntilComplete(int cap = 1000) {
        presser->PointerDown();
        for (int frames = 1; frames <= cap; ++frames) {
            world.Step(kTick);
            if (completed.calls > 0) return frames;
        }
        return -1;
    }
    void Hold(int frames) {
        presser->PointerDown();
        for (int i = 0; i < frames; ++i) world.Step(kTick);
        presser->PointerUp();
    }

    World world;
    Slider* slider = nullptr;
    Presser* presser = nullptr;
    EventCount completed, released, advanced;
};

TEST_F(PresserTest, FillsAtItsRateAndCompletesOnTheFrameAfterFull) {
    struct Case {
        float multSpeed, speed, min, max;
        int fillFrames;  // frames that advance the slider; the completion comes one frame later
    };
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 128},                                 // 2 s
        {4.0f, 0.5f, 0.0f, 1.0f, 32},  {1.0f, 0.5f, 2.0f, 4.0f, 256},  // the slider's own range
        {1.0f, 0.3f, 0.0f, 1.0f, 214},                                 // the last step is cut off at the top
        {1.0f, 1.0f, 3.0f, 3.0f, 0},                                   // an empty range is full at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multSpeed << " x " << c.speed << " over " << c.min << ".." << c.max);
        Make(c.multSpeed, c.speed, c.min, c.max);
        EXPECT_EQ(slider->value(), c.min);
        EXPECT_EQ(HoldUntilComplete(), c.fillFrames + 1);
        EXPECT_EQ(advanced.calls, c.fillFrames);  // none on the completion frame
        EXPECT_FALSE(presser->pressed);
        EXPECT_TRUE(presser->isComplete);
        EXPECT_EQ(slider->value(), c.min);
        EXPECT_FALSE(slider->gameObject().activeSelf());
        EXPECT_EQ(released.calls, 0);  // completion is not a release
        world.Destroy(slider->gameObject());
        world.Destroy(presser->gameObject());
        world.Step(kTick);
        completed.calls = released.calls = advanced.calls = 0;
    }
}

TEST_F(PresserTest, AReleaseKeepsTheFillSoPressesAddUp) {
    Make(1.0f, 0.5f);
    Hold(64);
    EXPECT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(released.calls, 1);
    world.Step(kTick);
    EXPECT_EQ(slider->value(), 0.5f);  // no fill between presses
    Hold(32);
    Hold(32);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(released.calls, 3);
    EXPECT_EQ(completed.calls, 0);  // found full only by a frame that is held
    EXPECT_EQ(HoldUntilComplete(), 1);
}

TEST_F(PresserTest, HeldAgainAfterCompletionItFillsOnceMoreAndRestsFull) {
    Make(1.0f, 0.5f);
    HoldUntilComplete();
    presser->PointerUp();
    EXPECT_EQ(released.calls, 1);  // every release, also after completion

    advanced.calls = 0;
    Hold(200);
    EXPECT_TRUE(slider->gameObject().activeSelf());  // the press shows the slider again
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(advanced.calls, 128);
    EXPECT_EQ(completed.calls, 1);
    EXPECT_EQ(released.calls, 2);
}

TEST_F(PresserTest, WithoutASliderPressesOnlyFlipTheFlagAndReleasesStillReport) {
    Presser& alone = world.CreateObject("Pump").AddComponent<Presser>();
    released.Listen(alone.sliderUpTask);
    advanced.Listen(alone.sliderDownTask);
    alone.multSpeed = alone.speed = 1.0f;
    alone.PointerDown();
    world.Step(kTick);
    EXPECT_TRUE(alone.pressed);
    alone.PointerUp();
    EXPECT_FALSE(alone.pressed);
    EXPECT_EQ(released.calls, 1);
    EXPECT_EQ(advanced.calls, 0);
}

}  // namespace
}  // namespace spn::game::test
