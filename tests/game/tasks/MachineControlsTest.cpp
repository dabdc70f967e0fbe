#include "game/tasks/MachineControls.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace spn::game::test {
namespace {

constexpr float kTick = 1.0f / 64.0f;

// A lift carriage that travels between 0 and 1 m, gaining 2 m/s every second it is held.
class MachineControlsTest : public ::testing::Test {
protected:
    MachineControlsTest() {
        GameObject& base = world.CreateObject("Lift");
        base.transform().SetPosition({2.0f, 0.0f, -1.0f});
        carriage = &world.CreateObject("Carriage", &base.transform());
        controls = &world.CreateObject("Controls").AddComponent<MachineControls>();
        controls->machine = carriage;
        controls->moveLimitUp = 1.0f;
        controls->moveLimitDown = 0.0f;
        controls->multSpeed = 2.0f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kTick);
    }
    float Height() const { return carriage->transform().Position().y; }

    World world;
    GameObject* carriage = nullptr;
    MachineControls* controls = nullptr;
};

TEST_F(MachineControlsTest, AHoldAcceleratesTheMachineUpToItsLimitAndNoFurther) {
    controls->PointerDown(true);
    Frames(1);
    EXPECT_FLOAT_EQ(controls->speed, 2.0f * kTick);
    EXPECT_FLOAT_EQ(Height(), 2.0f * kTick * kTick);  // the speed grows before the step
    Frames(15);
    // After n frames: speed n a dt, height a dt^2 n(n+1)/2.
    EXPECT_FLOAT_EQ(controls->speed, 16 * 2.0f * kTick);
    EXPECT_FLOAT_EQ(Height(), 2.0f * kTick * kTick * 16 * 17 / 2);
    EXPECT_FLOAT_EQ(carriage->transform().Position().x, 2.0f);  // straight up in the world
    EXPECT_FLOAT_EQ(carriage->transform().Position().z, -1.0f);

    Frames(64);
    EXPECT_FLOAT_EQ(Height(), 1.0f);  // stopped at the limit, not a frame's travel past it
    const float atTop = controls->speed;
    Frames(10);
    EXPECT_FLOAT_EQ(Height(), 1.0f);
    EXPECT_FLOAT_EQ(controls->speed, atTop + 10 * 2.0f * kTick);  // still gaining speed at the limit

    // Released and pressed downward, it starts from rest.
    controls->PointerUp();
    Frames(1);
    EXPECT_EQ(controls->speed, 0.0f);
    controls->PointerDown(false);
    Frames(1);
    EXPECT_FLOAT_EQ(Height(), 1.0f - 2.0f * kTick * kTick);
    Frames(200);
    EXPECT_FLOAT_EQ(Height(), 0.0f);
}

TEST_F(MachineControlsTest, TurningWhileHeldKeepsTheSpeedBuiltUp) {
    carriage->transform().SetPosition({2.0f, 0.5f, -1.0f});
    controls->PointerDown(true);
    Frames(8);
    const float built = controls->speed;
    const float high = Height();
    controls->PointerDown(false);  // the other button, without letting go of the first
    Frames(1);
    EXPECT_FLOAT_EQ(controls->speed, built + 2.0f * kTick);
    EXPECT_FLOAT_EQ(Height(), high - controls->speed * kTick);
}

TEST_F(MachineControlsTest, BeyondALimitItOnlyMovesBack) {
    struct Case {
        float start;
        bool up;
        float after;  // the height after one held frame
    };
    const float step = 2.0f * kTick * kTick;
    const Case cases[] = {
        {1.5f, true, 1.5f},                               // above the top: no upward travel
        {1.5f, false, 1.5f - step},                       // but down it goes
        {-0.5f, false, -0.5f},                            // below the bottom: no downward travel
        {-0.5f, true, -0.5f + step}, {1.0f, true, 1.0f},  // at a limit counts as reached
        {0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << (c.up ? " up" : " down"));
        carriage->transform().SetPosition({2.0f, c.start, -1.0f});
        controls->PointerDown(c.up);
        Frames(1);
        EXPECT_FLOAT_EQ(Height(), c.after);
        controls->PointerUp();
        Frames(1);
    }
}

TEST_F(MachineControlsTest, WithoutAMachineAHoldMovesNothing) {
    controls->machine = nullptr;
    controls->PointerDown(true);
    Frames(4);
    EXPECT_TRUE(controls->pressed);
    EXPECT_EQ(Height(), 0.0f);
    // A machine destroyed while held leaves an empty reference, which is held on safely.
    controls->machine = carriage;
    world.Destroy(*carriage);
    Frames(4);
    EXPECT_EQ(controls->machine.Get(), nullptr);
    EXPECT_TRUE(controls->pressed);
}

}  // namespace
}  // namespace spn::game::test
