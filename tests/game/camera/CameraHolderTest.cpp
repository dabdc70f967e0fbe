#include "game/camera/CameraHolder.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::game::test {
namespace {

constexpr float kFrame = 0.02f;
using math::test::VecNear;

// A camera orbiting a held part at the origin; the screen is 1280 x 720.
class CameraHolderTest : public ::testing::Test {
protected:
    void Build(glm::vec3 startAngles = {10.0f, 30.0f, 0.0f}) {
        part = &world.CreateObject("Part").transform();
        GameObject& camera = world.CreateObject("Camera");
        camera.transform().SetEulerAngles(startAngles);
        holder = &camera.AddComponent<CameraHolder>();
        holder->Holder = part;
        world.Step(kFrame);
    }
    // Where the camera sits at pitch y, yaw x, `distance` from the part.
    static glm::vec3 OrbitPoint(float y, float x, float distance) {
        return math::Euler({y, x, 0.0f}) * glm::vec3(0.0f, 0.0f, -distance);
    }
    void MouseTo(glm::vec2 at) {
        world.input().QueueMouseMove(at);
        world.Step(kFrame);
    }
    void Button(bool down) {
        world.input().QueueMouseButton(0, down);
        world.Step(kFrame);
    }
    bool Locked() { return world.recordingPlatform().cursorLocked; }

    World world;
    Transform* part = nullptr;
    CameraHolder* holder = nullptr;
};

TEST_F(CameraHolderTest, TheFirstFramePlacesTheCameraAtItsDistanceWithoutInput) {
    Build();
    EXPECT_FLOAT_EQ(holder->x, 30.0f);
    EXPECT_FLOAT_EQ(holder->y, 10.0f);
    EXPECT_FLOAT_EQ(holder->prevDistance, 5.0f);
    EXPECT_TRUE(VecNear(holder->transform().Position(), OrbitPoint(10.0f, 30.0f, 5.0f), 1e-4f));
    EXPECT_FALSE(Locked());

    // A camera placed looking up a little starts at its own pitch, not at 350 degrees.
    world.Destroy(holder->gameObject());
    world.Destroy(part->gameObject());
    world.DestroyPendingNow();
    Build({-10.0f, 0.0f, 0.0f});
    EXPECT_NEAR(holder->y, -10.0f, 1e-4f);
}

TEST_F(CameraHolderTest, ADragTurnsTheCameraWithTheCursorHeldAndThePitchStaysInItsLimits) {
    Build();
    MouseTo({640.0f, 360.0f});
    Button(true);
    EXPECT_TRUE(Locked());
    MouseTo({650.0f, 350.0f});  // Mouse X 1, Mouse Y -1
    EXPECT_FLOAT_EQ(holder->x, 30.0f + 250.0f * 0.02f);
    EXPECT_FLOAT_EQ(holder->y, 10.0f + 120.0f * 0.02f);
    EXPECT_TRUE(VecNear(holder->transform().Position(), OrbitPoint(holder->y, holder->x, 5.0f), 1e-4f));
    EXPECT_TRUE(VecNear(math::Forward(holder->transform().Rotation()), -glm::normalize(OrbitPoint(holder->y, holder->x, 5.0f)), 1e-4f))
        << "it faces the part";

    for (int i = 0; i < 20; ++i) MouseTo({650.0f, 350.0f - 20.0f * static_cast<float>(i + 1)});
    EXPECT_FLOAT_EQ(holder->y, 80.0f);
    for (int i = 0; i < 40; ++i) MouseTo({650.0f + 10.0f * static_cast<float>(i + 1), 350.0f});
    EXPECT_FLOAT_EQ(holder->x, 35.0f + 40.0f * 5.0f) << "the yaw has no limit";
    Button(false);
    EXPECT_FALSE(Locked());
}

TEST_F(CameraHolderTest, PressesInTheTopLeftCornerTurnNothingAndTheCornerGrowsWithDensity) {
    struct Case {
        float dpi;
        glm::vec2 at;  // bottom-left origin; the corner reaches 250 px (x density / 200) down from the top
        bool turns;
    };
    const Case cases[] = {
        {96.0f, {379.0f, 471.0f}, false},
        {96.0f, {381.0f, 471.0f}, true},
        {96.0f, {100.0f, 469.0f}, true},
        {400.0f, {759.0f, 221.0f}, false},  // a 760 x 500 corner
        {400.0f, {761.0f, 221.0f}, true},
        {400.0f, {100.0f, 219.0f}, true},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi at " << c.at.x << ", " << c.at.y);
        world.recordingPlatform().dpi = c.dpi;
        MouseTo(c.at);
        Button(true);
        const float yaw = holder->x;
        // Deeper into the corner, or further away from it.
        MouseTo(c.at + (c.turns ? glm::vec2(10.0f, -10.0f) : glm::vec2(-10.0f, 10.0f)));
        EXPECT_EQ(holder->x != yaw, c.turns);
        EXPECT_EQ(Locked(), c.turns);
        Button(false);
    }

    // A drag that slides into the corner stops turning there and leaves the cursor as it was.
    world.recordingPlatform().dpi = 96.0f;
    MouseTo({640.0f, 360.0f});
    Button(true);
    MouseTo({100.0f, 700.0f});
    const float yaw = holder->x;
    MouseTo({110.0f, 700.0f});
    EXPECT_FLOAT_EQ(holder->x, yaw);
    EXPECT_TRUE(Locked());
}

TEST_F(CameraHolderTest, OnATouchScreenTheFirstFingerTurnsItAsTheMouseWould) {
    Build();
    world.input().QueueTouch(0, {640.0f, 360.0f}, TouchPhase::Began);
    world.Step(kFrame);
    EXPECT_TRUE(Locked());
    world.input().QueueTouch(0, {650.0f, 350.0f}, TouchPhase::Moved);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(holder->x, 30.0f + 250.0f * 0.02f);
    EXPECT_FLOAT_EQ(holder->y, 10.0f + 120.0f * 0.02f);
    EXPECT_TRUE(VecNear(holder->transform().Position(), OrbitPoint(holder->y, holder->x, 5.0f), 1e-4f));
    // A finger at rest turns nothing; lifted, it lets the cursor go.
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(holder->x, 35.0f);
    world.input().QueueTouch(0, {650.0f, 350.0f}, TouchPhase::Ended);
    world.Step(kFrame);
    EXPECT_FALSE(Locked());
    EXPECT_FLOAT_EQ(holder->x, 35.0f);
}

TEST_F(CameraHolderTest, TheWheelChangesTheDistanceButNeverBelowTwo) {
    Build();
    world.input().SetVirtualAxis("Mouse ScrollWheel", 0.1f);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(holder->currDistance, 3.0f);
    world.input().SetVirtualAxis("Mouse ScrollWheel", -0.05f);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(holder->currDistance, 4.0f);
    EXPECT_TRUE(VecNear(holder->transform().Position(), OrbitPoint(10.0f, 30.0f, 4.0f), 1e-4f));
    // A big step stops at 2, never through the part to its far side.
    world.input().SetVirtualAxis("Mouse ScrollWheel", 0.5f);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(holder->currDistance, 2.0f);
    EXPECT_TRUE(VecNear(holder->transform().Position(), OrbitPoint(10.0f, 30.0f, 2.0f), 1e-4f));

    // Without a held part only the wheel and the cursor are looked after.
    holder->Holder = nullptr;
    const glm::vec3 at = holder->transform().Position();
    world.input().SetVirtualAxis("Mouse ScrollWheel", -0.2f);
    Button(true);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(holder->transform().Position(), at);
}

TEST(CameraHolderClampAngle, BringsTheAngleIntoRange) {
    const struct {
        float angle, expected;
    } cases[] = {{-400.0f, -20.0f}, {-370.0f, -10.0f}, {390.0f, 30.0f}, {500.0f, 80.0f}, {45.0f, 45.0f}, {-30.0f, -20.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CameraHolder::ClampAngle(c.angle, -20.0f, 80.0f), c.expected) << c.angle;
}

}  // namespace
}  // namespace spn::game::test
