#include "game/tasks/Move.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::game::test {
namespace {

using math::test::VecNear;

constexpr float kFrame60 = 1.0f / 60.0f;

// A door that eases through three points, starting on the first, at 60 frames a second.
class MoveTest : public ::testing::Test {
protected:
    MoveTest() {
        door = &world.CreateObject("Door").AddComponent<Move>();
        door->points = {{0, 0, 0}, {0, 3, 0}, {2, 3, 0}};
        door->orients = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}};
        door->accuracy = 0.01f;
    }

    // The points the door heads for, in order, over `seconds` (each change once).
    std::vector<glm::vec3> Targets(float seconds, float frame = kFrame60) {
        std::vector<glm::vec3> out;
        for (int i = 0, n = static_cast<int>(seconds / frame); i < n; ++i) {
            world.Step(frame);
            if (out.empty() || out.back() != door->targetPos) out.push_back(door->targetPos);
        }
        return out;
    }

    World world;
    Move* door = nullptr;
};

TEST_F(MoveTest, VisitsEachPointThenReturnsToTheFirstAndRestsThere) {
    // Standing on point 0 already, it heads for point 1 at once.
    EXPECT_EQ(Targets(30.0f), (std::vector<glm::vec3>{{0, 3, 0}, {2, 3, 0}, {0, 0, 0}}));
    EXPECT_TRUE(VecNear(door->transform().Position(), glm::vec3(0, 0, 0), 0.01f));
    EXPECT_LT(math::Angle(door->transform().Rotation(), glm::quat(1, 0, 0, 0)), 0.5f);
    EXPECT_EQ(door->indexp, 2);
    EXPECT_EQ(door->indexo, 2);
    EXPECT_EQ(Targets(5.0f), (std::vector<glm::vec3>{{0, 0, 0}}));
}

TEST_F(MoveTest, EachFrameCoversOnePercentOfTheWayAtSixtyFramesASecond) {
    world.Step(kFrame60);  // aims at point 1 and takes its first step
    EXPECT_NEAR(door->transform().Position().y, 0.03f, 1e-5f);
    world.Step(kFrame60);
    EXPECT_NEAR(door->transform().Position().y, 0.0597f, 1e-5f);
    // Halfway in about 1.15 s; at 30 frames a second just the same, and a paused game stays put.
    for (int i = 0; i < 68; ++i) world.Step(kFrame60);
    const float at60 = door->transform().Position().y;
    EXPECT_NEAR(at60, 3.0f * (1.0f - std::pow(0.99f, 70.0f)), 1e-3f);
    EXPECT_NEAR(at60, 1.5f, 0.03f);

    World slower;
    Move& other = slower.CreateObject("Door").AddComponent<Move>();
    other.points = door->points;
    other.orients = door->orients;
    other.accuracy = 0.01f;
    for (int i = 0; i < 35; ++i) slower.Step(1.0f / 30.0f);
    EXPECT_NEAR(other.transform().Position().y, at60, 1e-3f);

    world.time.timeScale = 0.0f;
    for (int i = 0; i < 30; ++i) world.Step(kFrame60);
    EXPECT_EQ(door->transform().Position().y, at60);
}

TEST_F(MoveTest, TheAccuracyIsOnTheSquaredDistance) {
    EXPECT_TRUE(door->V3Equal({0, 0, 0}, {0, 0.099f, 0}));
    EXPECT_FALSE(door->V3Equal({0, 0, 0}, {0, 0.1f, 0}));
    door->accuracy = 0.0f;  // never arrives: it keeps easing toward point 0
    door->transform().SetPosition({0, 1, 0});
    EXPECT_EQ(Targets(10.0f), (std::vector<glm::vec3>{{0, 0, 0}}));
}

TEST_F(MoveTest, ShortListsKeepTheLastOrientationAndNoPointsMeansNoMove) {
    LogCapture log;
    LogToStderr(false);
    door->orients = {{0, 90, 0}};
    Targets(30.0f);
    EXPECT_TRUE(log.Contains("Move on Door: 1 orientations for 3 points; the missing ones keep the last"));
    EXPECT_LT(math::Angle(door->transform().Rotation(), math::Euler({0, 90, 0})), 0.5f);

    Move& still = world.CreateObject("Still").AddComponent<Move>();
    still.transform().SetPosition({1, 1, 1});
    Targets(1.0f);
    EXPECT_EQ(still.transform().Position(), glm::vec3(1, 1, 1));
    EXPECT_TRUE(log.Contains("Move on Still: no points to move to"));
    LogToStderr(true);
}

}  // namespace
}  // namespace spn::game::test
