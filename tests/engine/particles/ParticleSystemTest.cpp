#include "engine/particles/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/math/Random.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using math::test::VecNear;

class ParticleSystemTest : public ::testing::Test {
protected:
    // Built while activation waits, so the fields are set before it first wakes, as a scene sets them.
    template <class Setup>
    ParticleSystem& Make(Setup&& setup, World& in) {
        in.SuspendActivation();
        GameObject& go = in.CreateObject("Effect");
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.useAutoRandomSeed = false;
        ps.randomSeed = 42;
        setup(ps);
        in.ResumeActivation();
        return ps;
    }
    template <class Setup>
    ParticleSystem& Make(Setup&& setup) {
        return Make(std::forward<Setup>(setup), world);
    }
    void Run(float seconds, World& in) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) in.Step(0.02f);
    }
    void Run(float seconds) { Run(seconds, world); }

    World world;
};

TEST_F(ParticleSystemTest, RateEmitsOverTime) {
    auto& ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 10;
        p.startLifetime = 5;
    });
    EXPECT_TRUE(ps.isPlaying());  // play on awake
    Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 10);
    Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 20);
    // Particles older than their lifetime die: the count settles at rate x lifetime.
    ps.startLifetime = 0.5f;
    ps.Clear();
    Run(3.0f);
    EXPECT_GE(ps.particleCount(), 4);
    EXPECT_LE(ps.particleCount(), 5);
}

TEST_F(ParticleSystemTest, BurstsOfAOneOffEffect) {
    auto& ps = Make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 1.0f;
        p.rateOverTime = 0;
        p.startLifetime = 0.5f;
        p.bursts = {{0.0f, 30, 1, 0.01f}, {0.2f, 5, 3, 0.1f}};
    });
    world.Step(0.02f);
    EXPECT_EQ(ps.particleCount(), 30);
    Run(0.4f);  // 0.42 s: the second burst has fired at 0.2, 0.3 and 0.4
    EXPECT_EQ(ps.particleCount(), 30 + 15);
    Run(0.2f);  // the first burst's particles are gone
    EXPECT_EQ(ps.particleCount(), 15);
    EXPECT_TRUE(ps.isPlaying());
    Run(0.6f);  // the cycle is over and the last particle gone: the effect stops itself
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

// Counts set from code or a scene event past the limits fill the effect and stop there.
TEST_F(ParticleSystemTest, HugeCountsStopAtTheRoomLeft) {
    auto& ps = Make([](ParticleSystem& p) {
        p.maxParticles = 50;
        p.rateOverTime = 0;
        p.startLifetime = 5.0f;
        p.bursts = {{0.0f, 2000000000, 2000000000, 0.0f}};
    });
    world.Step(0.02f);
    EXPECT_EQ(ps.particleCount(), 50);
    ps.Clear();
    ps.maxParticles = 2000000000;
    ps.Emit(2000000000);
    EXPECT_EQ(ps.particleCount(), kMaxParticlesLimit);
}

TEST_F(ParticleSystemTest, LoopingRestartsBursts) {
    auto& ps = Make([](ParticleSystem& p) {
        p.duration = 0.5f;
        p.rateOverTime = 0;
        p.startLifetime = 10;
        p.bursts = {{0.1f, 4}};
    });
    Run(1.2f);  // cycles at 0, 0.5, 1.0: bursts at 0.1, 0.6, 1.1
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(ParticleSystemTest, PlayStopPauseClear) {
    auto& ps = Make([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.rateOverTime = 10;
        p.startLifetime = 1;
    });
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Play();  // already playing: nothing changes
    EXPECT_FLOAT_EQ(ps.time(), 0.5f);

    ps.Pause();
    const float age = ps.particles().front().age;
    Run(0.5f);
    EXPECT_TRUE(ps.isPaused());
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FLOAT_EQ(ps.particles().front().age, age);
    ps.Play();  // resumes where it was
    EXPECT_FLOAT_EQ(ps.time(), 0.5f);

    ps.Stop();  // stops emitting; the live particles run out
    EXPECT_FALSE(ps.isPlaying());
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 5);
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    Run(0.3f);
    ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Emit(3);  // even when stopped
    EXPECT_EQ(ps.particleCount(), 3);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, SimulationSpeedAndTimeScale) {
    auto& ps = Make([](ParticleSystem& p) {
        p.rateOverTime = 10;
        p.simulationSpeed = 2;
    });
    Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 20);
    ps.simulationSpeed = 0;  // a tool at rest: the effect holds still
    Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 20);
    ps.simulationSpeed = 1;
    world.time.timeScale = 0;
    Run(1.0f);
    EXPECT_EQ(ps.particleCount(), 20);
}

// A tool speeds its sparks up and down while they fly: the effect carries on from where it
// is, and a fast step lays its particles out along the way, each as old as it would be had
// it been born at its time within the step, rather than in a clump at the nozzle.
TEST_F(ParticleSystemTest, ASpeedChangeCarriesOnAndAFastStepStreams) {
    auto& ps = Make([](ParticleSystem& p) {
        p.shape = ParticleShape::Point;
        p.startSpeed = 1.0f;
        p.rateOverTime = 50.0f;
        p.startLifetime = 10.0f;
    });
    Run(0.5f);
    EXPECT_EQ(ps.particleCount(), 25);
    const float cycle = ps.time();
    ps.simulationSpeed = 5.0f;
    ps.Clear();
    world.Step(0.02f);  // 0.1 s of the effect: five particles, born 0.02 s apart
    EXPECT_NEAR(ps.time(), cycle + 0.1f, 1e-5f);
    ASSERT_EQ(ps.particleCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(ps.particles()[i].age, 0.08f - 0.02f * i, 1e-5f) << i;
        EXPECT_NEAR(ps.particles()[i].position.z, ps.particles()[i].age, 1e-5f) << i;
    }
    ps.simulationSpeed = 0.0f;  // frozen where they are
    world.Step(0.02f);
    EXPECT_NEAR(ps.particles()[0].age, 0.08f, 1e-5f);
    ps.simulationSpeed = 1.0f;
    world.Step(0.02f);
    EXPECT_EQ(ps.particleCount(), 6);
    EXPECT_NEAR(ps.particles()[0].age, 0.1f, 1e-5f);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto setup = [](ParticleSystem& p) {
        p.shape = ParticleShape::Cone;
        p.startSpeedMax = 9;
        p.startLifetimeMax = 8;
    };
    World other;
    auto& a = Make(setup);
    auto& b = Make(setup, other);
    Run(1.0f);
    Run(1.0f, other);
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].startLifetime, b.particles()[i].startLifetime);
    }
    // An automatic seed follows the game's Random.
    World third;
    math::Random::Seed(7);
    auto& c = Make(
        [&](ParticleSystem& p) {
            setup(p);
            p.useAutoRandomSeed = true;
        },
        third);
    Run(1.0f, third);
    World fourth;
    math::Random::Seed(7);
    auto& d = Make(
        [&](ParticleSystem& p) {
            setup(p);
            p.useAutoRandomSeed = true;
        },
        fourth);
    Run(1.0f, fourth);
    ASSERT_GT(c.particleCount(), 0);
    EXPECT_EQ(c.particles()[0].position, d.particles()[0].position);
    EXPECT_NE(c.particles()[0].position, a.particles()[0].position);
}

TEST_F(ParticleSystemTest, ShapesAndGravity) {
    // A cone of angle 0 and radius 0 on an object turned to face +X shoots along +X.
    auto& jet = Make([](ParticleSystem& p) {
        p.shape = ParticleShape::Cone;
        p.angle = 0;
        p.radius = 0;
        p.startSpeed = 2;
        p.rateOverTime = 50;
        p.simulationSpace = ParticleSimulationSpace::World;
    });
    jet.transform().SetEulerAngles({0, 90, 0});
    jet.transform().SetPosition({0, 1, 0});
    jet.Clear();
    Run(0.2f);
    ASSERT_GT(jet.particleCount(), 0);
    for (const Particle& p : jet.particles()) EXPECT_TRUE(VecNear(glm::normalize(p.velocity), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(VecNear(jet.WorldPosition(jet.particles().back()), {0, 1, 0}, 0.05f));

    // Box: inside the box; gravity pulls at 9.81 per second per unit of modifier.
    auto& box = Make([](ParticleSystem& p) {
        p.shape = ParticleShape::Box;
        p.boxSize = {2, 1, 4};
        p.startSpeed = 0;
        p.gravityModifier = 1;
        p.rateOverTime = 0;
        p.bursts = {{0.0f, 20}};
    });
    world.Step(0.02f);
    ASSERT_EQ(box.particleCount(), 20);
    for (const Particle& p : box.particles())
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p.position), glm::vec3(1, 0.5f, 2))));
    Run(1.0f);
    EXPECT_NEAR(box.particles().front().velocity.y, -9.81f, 0.01f);
}

TEST_F(ParticleSystemTest, PlayReachesChildren) {
    auto& parent = Make([](ParticleSystem& p) { p.playOnAwake = false; });
    world.SuspendActivation();
    GameObject& child = world.CreateObject("Sparks", &parent.transform());
    auto& sparks = child.AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    world.ResumeActivation();
    parent.Play();
    EXPECT_TRUE(sparks.isPlaying());
    parent.Stop(false);
    EXPECT_TRUE(sparks.isPlaying());
    parent.Stop();
    EXPECT_FALSE(sparks.isPlaying());
    // Asking a playing effect to play, as a tool does on every step, changes nothing below it either.
    parent.Play();
    sparks.Stop();
    parent.Play();
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(sparks.isPlaying());
    // Deactivating the effect's object ends it.
    parent.Play();
    parent.gameObject().SetActive(false);
    EXPECT_FALSE(sparks.isPlaying());
}

}  // namespace
}  // namespace spn
