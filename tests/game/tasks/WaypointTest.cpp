/*
 * Checks how an object follows a list of waypoints: it starts on the first, moves and turns
 * towards the next at its speed, and stays on the last. Points and cars are built in a World, time
 * is run forward, and position, rotation and counter are compared. The counter holds how many list
 * entries are done with, so it equals the list's length at the end.
 */
#include "game/tasks/Waypoint.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

using spn::test::RunFor;
using math::test::VecNear;

class WaypointTest : public ::testing::Test {
protected:
    Transform& AddPoint(glm::vec3 position, float yaw = 0.0f) {
        GameObject& go = world.CreateObject("Point " + std::to_string(points++));
        go.transform().SetPositionAndRotation(position, math::Euler({0.0f, yaw, 0.0f}));
        return go.transform();
    }
    // The path and speed are set before the first step, which is when the car jumps to its first
    // waypoint.
    Waypoint& AddCar(std::vector<Transform*> destinations, float speed) {
        Waypoint& car = world.CreateObject("Car").AddComponent<Waypoint>();
        for (Transform* t : destinations) car.destinations.emplace_back(t);
        car.speed = speed;
        return car;
    }

    World world;
    int points = 0;
};

TEST_F(WaypointTest, TravelsAtItsSpeedTurningOnTheWayAndStopsOnTheLastPoint) {
    Transform& gate = AddPoint({0, 0, -10});
    Transform& bay = AddPoint({0, 0, 0}, 90.0f);
    Waypoint& car = AddCar({&gate, &bay}, 2.0f);
    world.Step(kFrame);  // starts on the first waypoint, which counts as reached
    EXPECT_EQ(car.counter, 1);
    EXPECT_EQ(car.transform().Position(), gate.Position());

    // 4.9 s at 2 units a second covers 9.8 of the 10 units, which leaves the car at z -0.2 with
    // the bay not yet counted.
    RunFor(world, 4.9f);  // 10 units at 2 a second
    EXPECT_TRUE(VecNear(car.transform().Position(), glm::vec3(0, 0, -0.2f), 1e-3f));
    EXPECT_EQ(car.counter, 1);
    RunFor(world, 0.1f);
    EXPECT_TRUE(VecNear(car.transform().Position(), bay.Position(), 1e-4f));
    EXPECT_EQ(car.counter, 2);
    EXPECT_LT(math::Angle(car.transform().Rotation(), bay.Rotation()), 0.01f);  // turned at the same rate
    const glm::vec3 parked = car.transform().Position();

    RunFor(world, 2.0f);
    EXPECT_EQ(car.transform().Position(), parked);
    EXPECT_EQ(car.counter, 2);
}

TEST_F(WaypointTest, ASingleWaypointPlacesTheObjectOnItForGood) {
    Transform& only = AddPoint({3, 0, 4}, 45.0f);
    Waypoint& car = AddCar({&only}, 5.0f);
    // The point is over 23 units away and a second at speed 5 covers 5, so only a jump can bring
    // the car there.
    car.transform().SetPosition({-20, 0, 0});
    RunFor(world, 1.0f);
    EXPECT_EQ(car.transform().Position(), only.Position());
    EXPECT_EQ(car.counter, 1);
}

TEST_F(WaypointTest, MissingWaypointsAreSkippedAndAnEmptyPathGoesNowhere) {
    Transform& start = AddPoint({0, 0, 0});
    Transform& lost = AddPoint({0, 0, 5});
    Transform& end = AddPoint({4, 0, 0});
    Waypoint& car = AddCar({&start, &lost, &end}, 4.0f);
    world.Destroy(lost.gameObject());
    RunFor(world, 1.1f);
    EXPECT_TRUE(VecNear(car.transform().Position(), end.Position(), 1e-4f));
    // The destroyed point is counted as it is skipped, hence 3 and not 2.
    EXPECT_EQ(car.counter, 3);

    Waypoint& parked = AddCar({}, 4.0f);
    parked.transform().SetPosition({1, 2, 3});
    Waypoint& pastTheEnd = AddCar({&start}, 4.0f);
    // A counter beyond the list leaves the car where it stands, without even the jump to the first
    // point.
    pastTheEnd.counter = 5;
    pastTheEnd.transform().SetPosition({1, 2, 3});
    RunFor(world, 0.5f);
    EXPECT_EQ(parked.transform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(pastTheEnd.transform().Position(), glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace spn::game::test
