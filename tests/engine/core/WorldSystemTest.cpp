#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace spn {
namespace {

struct Early : WorldSystem {
    int runs = 0;
    Early() : WorldSystem({FrameStep::Routines}) {}
    void Run(World&, FrameStep) override { ++runs; }
};

// Brings in a system that runs before it, in the middle of their run of steps, as a scene
// load does when its first canvas makes the pointer event systems.
struct Late : WorldSystem {
    int runs = 0;
    Late() : WorldSystem({FrameStep::Tweens}) {}
    void Run(World& world, FrameStep) override {
        ++runs;
        world.Get<Early>();
    }
};

TEST(WorldSystems, ASystemMadeMidPhaseJoinsNextFrameAndNoneRunsTwice) {
    World world;
    Late& late = world.Get<Late>();
    world.Step(0.0f);
    EXPECT_EQ(late.runs, 1);
    Early& early = world.Get<Early>();
    EXPECT_EQ(early.runs, 0);
    world.Step(0.0f);
    EXPECT_EQ(late.runs, 2);
    EXPECT_EQ(early.runs, 1);
}

}  // namespace
}  // namespace spn
