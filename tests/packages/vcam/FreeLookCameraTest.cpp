#include <gtest/gtest.h>

#include "VcamFixture.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"

namespace spn::vcam_test {
namespace {

// An axis stepped alone, frame by frame.
float StepAxis(AxisState& axis, float input, int frames) {
    axis.m_InputAxisValue = input;
    for (int i = 0; i < frames; ++i) axis.Update(kFrame);
    return axis.Value;
}

TEST(AxisStateTest, InputIsASpeedRequestReachedOverTheAccelerationTime) {
    AxisState axis = AxisState::Heading();
    axis.m_MaxSpeed = 100.0f;
    axis.m_AccelTime = 0.5f;
    axis.m_DecelTime = 0.2f;
    StepAxis(axis, 1.0f, 12);
    EXPECT_NEAR(axis.speed(), 48.0f, 1e-3f);  // 4 units/s more each frame
    StepAxis(axis, 1.0f, 13);
    EXPECT_NEAR(axis.speed(), 100.0f, 1e-3f);  // full speed after 0.5 s, and no more
    EXPECT_NEAR(axis.Value, 0.02f * 4.0f * (25 * 26 / 2), 1e-3f);
    StepAxis(axis, 1.0f, 10);
    EXPECT_NEAR(axis.speed(), 100.0f, 1e-3f);
    const float cruising = axis.Value;
    StepAxis(axis, 0.0f, 5);
    EXPECT_NEAR(axis.speed(), 50.0f, 1e-3f);  // slowing takes the deceleration time
    StepAxis(axis, 0.0f, 5);
    EXPECT_FLOAT_EQ(axis.speed(), 0.0f);
    EXPECT_GT(axis.Value, cruising);

    // Input beyond full is full speed; inverted input turns the other way; no ramps, at once.
    AxisState quick = AxisState::Heading();
    quick.m_MaxSpeed = 100.0f;
    quick.m_AccelTime = quick.m_DecelTime = 0.0f;
    EXPECT_NEAR(StepAxis(quick, 5.0f, 1), 2.0f, 1e-5f);
    quick.m_InvertInput = true;
    EXPECT_NEAR(StepAxis(quick, 0.5f, 1), 1.0f, 1e-5f);
}

TEST(AxisStateTest, TheHeadingWrapsAndTheOrbitHeightStopsAtItsEnds) {
    AxisState heading = AxisState::Heading();
    heading.m_MaxSpeed = 100.0f;
    heading.m_AccelTime = heading.m_DecelTime = 0.0f;
    heading.Value = 170.0f;
    EXPECT_NEAR(StepAxis(heading, 1.0f, 10), -170.0f, 1e-3f);
    EXPECT_NEAR(StepAxis(heading, -1.0f, 20), 150.0f, 1e-3f);  // back across -180
    heading.Value = 270.0f;  // set by code: brought into range at the next update
    EXPECT_NEAR(StepAxis(heading, 0.0f, 1), -90.0f, 1e-3f);

    AxisState orbit = AxisState::Orbit();
    orbit.m_MaxSpeed = 2.0f;
    orbit.m_AccelTime = 0.2f;
    orbit.Value = 0.9f;
    EXPECT_FLOAT_EQ(StepAxis(orbit, 1.0f, 30), 1.0f);
    EXPECT_FLOAT_EQ(orbit.speed(), 0.0f);  // stopped at the top, so turning back is not delayed
    StepAxis(orbit, -1.0f, 1);
    EXPECT_LT(orbit.Value, 1.0f);
    EXPECT_FLOAT_EQ(StepAxis(orbit, -1.0f, 100), 0.0f);
}

class FreeLookCameraTest : public VcamFixture {
protected:
    Transform& player = AddTarget("Player", {1, 0, 1});
    FreeLookCamera& rig = [this]() -> FreeLookCamera& {
        auto& r = world.CreateObject("FreeLook").AddComponent<FreeLookCamera>();
        r.Follow = &player;
        r.LookAt = &player;
        r.m_Orbits = {{4.0f, 2.0f}, {2.0f, 4.0f}, {0.0f, 2.0f}};
        return r;
    }();
};

TEST_F(FreeLookCameraTest, TheAxesPlaceTheCameraOnTheOrbitsAndItFacesTheTarget) {
    rig.m_XAxis.m_InputAxisName.clear();
    rig.m_YAxis.m_InputAxisName.clear();
    struct Case {
        float heading, height;
        glm::vec3 offset;
    } cases[] = {
        {0, 0.5f, {0, 2, -4}},    // middle orbit, behind the target
        {90, 1.0f, {-2, 4, 0}},   // top orbit, turned a quarter
        {180, 0.0f, {0, 0, 2}},   // bottom orbit, in front
        {0, 0.75f, {0, 3, -3}},   // between middle and top
    };
    for (const Case& c : cases) {
        rig.m_XAxis.Value = c.heading;
        rig.m_YAxis.Value = c.height;
        Steps(1);
        EXPECT_NEAR(glm::distance(Shown(), player.Position() + c.offset), 0.0f, 1e-4f) << c.heading;
        const glm::vec3 toPlayer = glm::normalize(player.Position() - Shown());
        EXPECT_LT(math::Angle(math::Forward(brain->transform().Rotation()), toPlayer), 0.01f);
    }
}

TEST_F(FreeLookCameraTest, ANamedInputAxisIsReadFromTheWorldsInputEveryFrame) {
    rig.m_XAxis.m_InputAxisName = "Mouse X";
    rig.m_XAxis.m_MaxSpeed = 100.0f;
    rig.m_XAxis.m_AccelTime = rig.m_XAxis.m_DecelTime = 0.0f;
    rig.m_YAxis.m_InputAxisName = "Camera Height";  // any name the input knows
    rig.m_YAxis.m_AccelTime = 0.0f;
    world.input().SetVirtualAxis("Mouse X", 1.0f);
    world.input().SetVirtualAxis("Camera Height", -0.5f);
    Steps(10);
    EXPECT_NEAR(rig.m_XAxis.Value, 20.0f, 1e-3f);
    EXPECT_NEAR(rig.m_YAxis.Value, 0.5f - 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.m_XAxis.m_InputAxisValue, 1.0f);

    // Without names the rig reads nothing itself: whatever code writes is the input.
    rig.m_XAxis.m_InputAxisName.clear();
    rig.m_XAxis.m_InputAxisValue = -0.5f;
    Steps(10);
    EXPECT_NEAR(rig.m_XAxis.Value, 10.0f, 1e-3f);
}

TEST(FreeLookOrbitsTest, AWrongNumberOfOrbitsIsReportedAndFilledIn) {
    World world;
    LogCapture log;
    GameObject& go = world.CreateObject("Rig");
    go.SetActive(false);
    auto& rig = go.AddComponent<FreeLookCamera>();
    rig.m_Orbits = {{3.0f, 5.0f}};
    go.SetActive(true);
    EXPECT_TRUE(log.Contains("m_Orbits needs 3 orbits"));
    ASSERT_EQ(rig.m_Orbits.size(), 3u);
    EXPECT_FLOAT_EQ(rig.OrbitAt(0.0f).m_Radius, 5.0f);
}

}  // namespace
}  // namespace spn::vcam_test
