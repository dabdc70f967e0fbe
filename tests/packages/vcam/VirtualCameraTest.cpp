/*
 * Places virtual cameras by hand and checks, after a known number of frames, where the brain has
 * put the rendering camera and which way it faces. A damping value is the time in seconds in which
 * 99% of a gap closes, so the expected numbers follow from gap, damping and frame count. Damped
 * checks need an earlier settled frame, since a camera that has just come on skips damping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VcamFixture.hpp"
#include "engine/math/Rotations.hpp"

namespace spn::vcam_test {
namespace {

using VirtualCameraTest = VcamFixture;

VirtualCamera& Follower(VirtualCamera& vcam, Transform& target, glm::vec3 offset, glm::vec3 damping) {
    vcam.Follow = &target;
    vcam.m_Body.m_BindingMode = CameraBindingMode::WorldSpace;
    vcam.m_Body.m_FollowOffset = offset;
    vcam.m_Body.m_Damping = damping;
    return vcam;
}

TEST_F(VirtualCameraTest, FollowKeepsTheOffsetAndDampingClosesTheGapOverItsTime) {
    Transform& target = AddTarget("Target", {0, 0, 0});
    VirtualCamera& vcam = Follower(AddCamera("Cam", {50, 50, 50}, 10), target, {0, 2, -5}, glm::vec3(1.0f));
    Steps(1);  // coming on, the camera lands on its place at once
    EXPECT_NEAR(glm::distance(Shown(), glm::vec3(0, 2, -5)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(vcam.transform().Position(), glm::vec3(0, 2, -5)), 0.0f, 1e-5f);

    target.SetPosition({10, 0, 0});
    Steps(1);
    // A rate that leaves 1% after a second covers about 0.88 of the 10 units in one frame; the
    // bounds rule out both standing still and an undamped jump.
    EXPECT_GT(Shown().x, 0.0f);
    EXPECT_LT(Shown().x, 2.0f);
    Steps(49);  // 1 s: 99% of the way
    EXPECT_NEAR(Shown().x, 9.9f, 0.01f);
    Steps(100);
    EXPECT_NEAR(Shown().x, 10.0f, 1e-3f);
    EXPECT_NEAR(Shown().y, 2.0f, 1e-5f);
}

TEST_F(VirtualCameraTest, DampingIsPerAxisAndZeroMeansNone) {
    Transform& target = AddTarget("Target", {0, 0, 0});
    Follower(AddCamera("Cam", {}, 10), target, {0, 0, -5}, {0, 0, 2});
    Steps(1);
    target.SetPosition({4, 0, 4});
    Steps(1);
    EXPECT_FLOAT_EQ(Shown().x, 4.0f);  // x undamped
    EXPECT_LT(Shown().z, -4.0f);       // z lags
    // With the frame above this makes 2.02 s; the extra frame shifts the result by about 0.002,
    // inside the tolerance.
    Steps(100);  // 2 s
    EXPECT_NEAR(Shown().z, -1.0f - 0.04f, 0.01f);  // 1% of the 4-unit gap left
}

TEST(VirtualCameraBindingTest, TheBindingModeSetsTheAxesOfTheOffset) {
    struct Case {
        CameraBindingMode mode;
        glm::vec3 expected;
    } cases[] = {
        {CameraBindingMode::WorldSpace, {0, 2, -5}},
        {CameraBindingMode::LockToTargetWithWorldUp, {-5, 2, 0}},  // turned with the target's heading only
        {CameraBindingMode::LockToTarget, math::Euler({30, 90, 0}) * glm::vec3(0, 2, -5)},
    };
    for (const Case& c : cases) {
        // A fresh world for each mode means its camera has just come on and is in place after one
        // step. The target stands at the origin, so the result is the turned offset itself: a
        // heading of 90 takes (0, 2, -5) to (-5, 2, 0).
        World w;
        GameObject& go = w.CreateObject("Main Camera");
        go.AddComponent<Camera>();
        auto& b = go.AddComponent<CameraBrain>();
        Transform& target = w.CreateObject("Target").transform();
        target.SetEulerAngles({30, 90, 0});
        auto& vcam = w.CreateObject("Cam").AddComponent<VirtualCamera>();
        vcam.Follow = &target;
        vcam.m_Body.m_BindingMode = c.mode;
        vcam.m_Body.m_FollowOffset = {0, 2, -5};
        w.Step(kFrame);
        EXPECT_NEAR(glm::distance(b.transform().Position(), c.expected), 0.0f, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(VirtualCameraTest, AimFacesTheTargetAtOnceOrTurnsWithDamping) {
    Transform& target = AddTarget("Target", {0, 0, 10});
    VirtualCamera& hard = AddCamera("Hard", {0, 0, 0}, 10);
    hard.LookAt = &target;
    hard.m_Aim.m_Mode = CameraAimMode::HardLookAt;
    Steps(1);
    EXPECT_LT(math::Angle(math::Forward(brain->transform().Rotation()), glm::vec3(0, 0, 1)), 0.01f);

    target.SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_LT(math::Angle(math::Forward(brain->transform().Rotation()), glm::vec3(1, 0, 0)), 0.01f);

    // The camera still faces +X, so the target's move back to +Z leaves 90 degrees to turn. One
    // frame takes off about 8, and 50 frames leave 1%, or 0.9 degrees.
    hard.m_Aim.m_Mode = CameraAimMode::Composer;
    hard.m_Aim.m_HorizontalDamping = 1.0f;
    target.SetPosition({0, 0, 10});
    Steps(1);
    const float afterOne = math::Angle(math::Forward(brain->transform().Rotation()), glm::vec3(0, 0, 1));
    EXPECT_GT(afterOne, 80.0f);
    EXPECT_LT(afterOne, 90.0f);
    Steps(49);  // 1 s: 99% of the turn
    EXPECT_NEAR(math::Angle(math::Forward(brain->transform().Rotation()), glm::vec3(0, 0, 1)), 0.9f, 0.05f);
    // The tracked offset is in the target's own axes.
    hard.m_Aim.m_Mode = CameraAimMode::HardLookAt;
    // The target is unrotated at (0, 0, 10), so the camera looks at (0, 10, 10), 45 degrees up.
    hard.m_Aim.m_TrackedObjectOffset = {0, 10, 0};
    Steps(1);
    EXPECT_LT(math::Angle(math::Forward(brain->transform().Rotation()), glm::normalize(glm::vec3(0, 1, 1))), 0.01f);
}

}  // namespace
}  // namespace spn::vcam_test
