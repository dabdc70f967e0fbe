/*
 * Checks a camera shake from its start to its end, which leaves the local rotation at identity.
 * ShakeCamera turns the object at once and sets isRunning; after that each Step lowers the amount
 * and shrinks the duration until it drops below 0.01. Make builds the component and RunOut steps
 * the world until the shake has stopped.
 */
#include "game/camera/CameraShake.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/math/Random.hpp"
#include "engine/math/Rotations.hpp"

namespace spn::game::test {
namespace {

constexpr float kFrame = 0.02f;

class CameraShakeTest : public ::testing::Test {
protected:
    // Activation is held back until the fields are set, so a component that starts with debugMode
    // on sees its amount and duration. The fixed seed makes the random turns repeat.
    CameraShake& Make(bool debugMode = false) {
        math::Random::Seed(7);
        GameObject& go = world.CreateObject("Shake");
        go.transform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
        world.SuspendActivation();
        CameraShake& shake = go.AddComponent<CameraShake>();
        shake.debugMode = debugMode;
        shake.shakeAmount = 3.0f;
        shake.shakeDuration = 0.5f;
        world.ResumeActivation();
        return shake;
    }
    // Frames until the shake stops, at most `limit`.
    int RunOut(CameraShake& shake, int limit = 1000) {
        int frames = 0;
        while (shake.isRunning && frames < limit) {
            world.Step(kFrame);
            ++frames;
        }
        return frames;
    }
    // A quaternion and its negative are the same turn, hence the absolute value of w.
    static bool IsIdentity(const glm::quat& q) { return std::abs(std::abs(q.w) - 1.0f) < 1e-6f; }

    World world;
};

TEST_F(CameraShakeTest, AShakeDiesAwayAndEndsAtIdentityWhateverTheRotationWasBefore) {
    CameraShake& shake = Make();
    world.Step(kFrame);
    shake.ShakeCamera();
    EXPECT_TRUE(shake.isRunning);
    EXPECT_FLOAT_EQ(shake.startAmount, 3.0f);
    EXPECT_FALSE(IsIdentity(shake.transform().LocalRotation()));
    world.Step(kFrame);
    EXPECT_LT(shake.shakeAmount, 3.0f);
    EXPECT_LT(shake.shakeDuration, 0.5f);
    // The duration shrinks by the frame's share of it: 0.5 to 0.01 at 2 % a frame.
    const int frames = RunOut(shake);
    // 0.5 x 0.98^n first falls below 0.01 at n = 194, and one frame has run before the count
    // starts.
    EXPECT_NEAR(frames, 193, 2);
    EXPECT_TRUE(IsIdentity(shake.transform().LocalRotation()));
    EXPECT_LT(shake.shakeDuration, 0.01f);
}

TEST_F(CameraShakeTest, AShakeTooShortToRunEndsAtOnce) {
    CameraShake& shake = Make();
    shake.shakeDuration = 0.005f;
    shake.ShakeCamera();
    EXPECT_FALSE(shake.isRunning);
    EXPECT_TRUE(IsIdentity(shake.transform().LocalRotation()));
}

TEST_F(CameraShakeTest, ShakesAskedForWhileOneRunsAddUpAndStartItsFallOffOver) {
    CameraShake& shake = Make();
    // ShakeCamera adds to these fields, so the values from Make would otherwise count towards the
    // sums below.
    shake.shakeAmount = 0.0f;
    shake.shakeDuration = 0.0f;
    shake.ShakeCamera(2.0f, 0.4f);
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    const float amount = shake.shakeAmount;
    const float remaining = shake.shakeDuration;
    ASSERT_LT(remaining, 0.4f);
    shake.ShakeCamera(2.0f, 0.4f);
    EXPECT_FLOAT_EQ(shake.shakeAmount, amount + 2.0f);
    EXPECT_FLOAT_EQ(shake.shakeDuration, remaining + 0.4f);
    EXPECT_FLOAT_EQ(shake.startAmount, amount + 2.0f);
    EXPECT_FLOAT_EQ(shake.startDuration, remaining + 0.4f);
    EXPECT_GT(RunOut(shake), 180);
    EXPECT_TRUE(IsIdentity(shake.transform().LocalRotation()));
}

TEST_F(CameraShakeTest, ASmoothShakeEasesAndADebugShakeStartsByItself) {
    CameraShake& shake = Make(true);
    shake.smooth = true;
    world.Step(kFrame);
    ASSERT_TRUE(shake.isRunning);
    // Each eased step keeps nine tenths of the yaw, 40, 36, 32.4 and so on, so it is still above
    // 20 here.
    world.Step(kFrame);
    // Eased a tenth of the way from the placed 40° yaw towards each new small turn.
    EXPECT_GT(math::EulerAngles(shake.transform().LocalRotation()).y, 20.0f);
    RunOut(shake);
    EXPECT_TRUE(IsIdentity(shake.transform().LocalRotation()));
}

TEST_F(CameraShakeTest, SwitchingTheObjectOffEndsTheShakeSoTheNextOneRuns) {
    CameraShake& shake = Make();
    shake.ShakeCamera();
    world.Step(kFrame);
    // No frame runs between this and the checks: switching off ends the shake and resets the
    // rotation by itself.
    shake.gameObject().SetActive(false);
    EXPECT_FALSE(shake.isRunning);
    EXPECT_TRUE(IsIdentity(shake.transform().LocalRotation()));
    shake.gameObject().SetActive(true);
    shake.ShakeCamera(1.0f, 0.3f);
    EXPECT_TRUE(shake.isRunning);
    EXPECT_GT(RunOut(shake), 10);
    EXPECT_EQ(CameraShake::Instance(world), &shake);
}

}  // namespace
}  // namespace spn::game::test
