#include "game/tasks/Rotator.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::game::test {
namespace {

using math::test::SameRotation;
using math::test::VecNear;

constexpr float kStep = 0.02f;

// A grinder between its rest and working poses, with sparks that run fast only while it works.
TEST(RotatorTest, PressedItGlidesToWorkWithFastSparksAndLetGoItGoesBackToRest) {
    World world;
    Transform& rest = world.CreateObject("Rest").transform();
    Transform& work = world.CreateObject("Work").transform();
    work.SetPosition({0.0f, 1.0f, 2.0f});
    work.SetRotation(math::Euler({0.0f, 0.0f, 90.0f}));
    world.SuspendActivation();
    GameObject& sparksObject = world.CreateObject("Sparks");
    ParticleSystem& sparks = sparksObject.AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.useAutoRandomSeed = false;
    Rotator& grinder = world.CreateObject("Grinder").AddComponent<Rotator>();
    grinder.start = &rest;
    grinder.end = &work;
    grinder.maxEmission = 3.0f;
    grinder.minEmission = 0.0f;
    grinder.ps = &sparks;
    grinder.speed = 5.0f;  // a tenth of the way per step
    world.ResumeActivation();

    world.Step(kStep);
    EXPECT_EQ(grinder.target.Get(), &rest);
    EXPECT_TRUE(sparks.isPlaying());  // told to play on every step
    EXPECT_FLOAT_EQ(sparks.simulationSpeed, 0.0f);

    grinder.ChangeTarget(true);
    world.Step(kStep);
    EXPECT_EQ(grinder.target.Get(), &work);
    EXPECT_FLOAT_EQ(grinder.targetEmission, 3.0f);
    EXPECT_FLOAT_EQ(sparks.simulationSpeed, 3.0f);  // at once
    EXPECT_TRUE(VecNear(grinder.transform().Position(), 0.1f * work.Position(), 1e-5f));
    const float cycle = sparks.time();
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_TRUE(VecNear(grinder.transform().Position(), work.Position(), 1e-3f));
    EXPECT_TRUE(SameRotation(grinder.transform().Rotation(), work.Rotation(), 0.01f));
    // Playing on every step did not restart it: its cycle ran on at three times the speed.
    EXPECT_NEAR(sparks.time(), std::fmod(cycle + 100 * kStep * 3.0f, sparks.duration), 1e-3f);
    EXPECT_GT(sparks.particleCount(), 0);

    grinder.ChangeTarget(false);
    for (int i = 0; i < 100; ++i) world.Step(kStep);
    EXPECT_TRUE(VecNear(grinder.transform().Position(), rest.Position(), 1e-3f));
    EXPECT_FLOAT_EQ(sparks.simulationSpeed, 0.0f);
    const int frozen = sparks.particleCount();
    const float frozenAt = sparks.time();
    world.Step(kStep);
    EXPECT_EQ(sparks.particleCount(), frozen);  // at rest the effect holds still
    EXPECT_EQ(sparks.time(), frozenAt);
}

}  // namespace
}  // namespace spn::game::test
