/*
 * Drives a four-wheeled car on a floor and checks its springs, engine, brakes, steering, ground
 * layers and its dependence on a body. The fixture builds the car anew for each test, and the
 * tests set controls on the vehicle, step the world and read back speed, pose and wheel contact.
 * Most let the car settle for a second first, so that the wheels carry it before forces are
 * applied.
 */
#include "engine/physics/RaycastVehicle.hpp"

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"

namespace spn {
namespace {

using test::AddFloor;
using test::RunFor;

// A 1.2 t car: a box shell on a dynamic body and four wheel models 0.35 m in radius, the
// front ones steered, the rear ones driven, standing on a 20 x 20 floor.
class RaycastVehicleTest : public ::testing::Test {
protected:
    RaycastVehicleTest() {
        AddFloor(world);
        GameObject& car = world.CreateObject("Car");
        car.transform().SetPosition({0.0f, 0.1f, -4.0f});
        auto& shell = car.AddComponent<BoxCollider>();
        // The shell's underside is 0.75 - 0.3 = 0.45 above the car's origin, which keeps it off
        // the floor while the wheels hold the car up.
        shell.center = {0.0f, 0.75f, 0.0f};
        shell.size = {1.8f, 0.6f, 4.0f};
        body = &car.AddComponent<Rigidbody>();
        body->mass = 1200.0f;
        vehicle = &car.AddComponent<RaycastVehicle>();
        const glm::vec3 places[] = {
            {-0.8f, 0.35f, 1.35f}, {0.8f, 0.35f, 1.35f}, {-0.8f, 0.35f, -1.35f}, {0.8f, 0.35f, -1.35f}};
        for (int i = 0; i < 4; ++i) {
            GameObject& wheel = world.CreateObject("Wheel " + std::to_string(i), &car.transform());
            wheel.transform().SetLocalPosition(places[i]);
            // The turn puts the model's up axis along the axle, pointing to the car's left. The
            // tests therefore read the axle from Up().
            wheel.transform().SetLocalRotation(math::Euler({0.0f, 0.0f, 90.0f}));  // a cylinder on its side
            wheels.push_back(&wheel.transform());
            // The first two wheels steer and the last two drive; the local list keeps the same
            // order as the vehicle's.
            vehicle->wheels.push_back({&wheel.transform(), 0.35f, i < 2, i >= 2});
        }
    }
    Transform& car() { return body->transform(); }

    World world;
    // Both point at components owned by the world and are not freed here.
    Rigidbody* body = nullptr;
    RaycastVehicle* vehicle = nullptr;
    std::vector<Transform*> wheels;
};

TEST_F(RaycastVehicleTest, ItSettlesOnItsSpringsWithItsWheelsOnTheFloor) {
    RunFor(world, 3.0f);
    EXPECT_EQ(vehicle->WheelsOnGround(), 4);
    EXPECT_NEAR(vehicle->ForwardSpeed(), 0.0f, 0.01f);
    // Each spring carries a quarter of the car: it gives by g / (4 x stiffness).
    EXPECT_NEAR(car().Position().y, -9.81f / (4.0f * vehicle->suspensionStiffness), 0.005f);
    for (Transform* wheel : wheels) {
        EXPECT_NEAR(wheel->Position().y, 0.35f, 0.02f) << wheel->gameObject().name;
        // The model keeps its own turn (on its side) as the wheel goes round.
        EXPECT_NEAR(std::abs(glm::dot(wheel->Up(), glm::vec3(1.0f, 0.0f, 0.0f))), 1.0f, 1e-3f);
    }
}

TEST_F(RaycastVehicleTest, TheEngineDrivesItForwardTheBrakesStopItAndReverseBacksItUp) {
    RunFor(world, 1.0f);
    vehicle->SetEngineForce(4000.0f);
    RunFor(world, 2.0f);
    EXPECT_GT(vehicle->ForwardSpeed(), 3.0f);
    EXPECT_GT(car().Position().z, -1.0f);
    EXPECT_NEAR(car().Position().x, 0.0f, 0.05f) << "straight on";
    const glm::vec3 rolling = wheels[0]->Up();
    world.Step(0.02f);
    EXPECT_TRUE(math::test::VecNear(wheels[0]->Up(), rolling, 1e-3f)) << "the axle stays put as the wheel spins";

    // The engine force stays in effect until it is set again, so it is cleared before braking, and
    // the brake is released before reversing.
    vehicle->SetEngineForce(0.0f);
    vehicle->SetBrake(12000.0f);
    RunFor(world, 2.0f);
    EXPECT_NEAR(vehicle->ForwardSpeed(), 0.0f, 0.05f);

    vehicle->SetBrake(0.0f);
    vehicle->SetEngineForce(-3000.0f);
    RunFor(world, 1.0f);
    EXPECT_LT(vehicle->ForwardSpeed(), -1.0f);
}

TEST_F(RaycastVehicleTest, PositiveSteeringTurnsItRight) {
    RunFor(world, 1.0f);
    vehicle->SetEngineForce(3000.0f);
    vehicle->SetSteering(25.0f);
    RunFor(world, 0.2f);
    // The steered wheels turn with the steering; the driven ones do not.
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Up() points left along the axle, so it is negated to compare with the car's right.
    EXPECT_NEAR(math::SignedAngle(car().Right(), -wheels[0]->Up(), up), 25.0f, 1.0f);
    EXPECT_NEAR(math::SignedAngle(car().Right(), -wheels[2]->Up(), up), 0.0f, 1.0f);
    RunFor(world, 2.0f);
    EXPECT_GT(car().Position().x, 0.5f);
    EXPECT_GT(math::SignedAngle(glm::vec3(0.0f, 0.0f, 1.0f), car().Forward(), up), 20.0f);
}

TEST_F(RaycastVehicleTest, WheelsStandOnlyOnTheGroundLayers) {
    vehicle->groundMask = LayerMask::Of({3});  // the floor is on layer 0
    RunFor(world, 2.0f);
    EXPECT_EQ(vehicle->WheelsOnGround(), 0);
    // With no ground under the wheels the car sinks until the shell's underside, 0.45 above the
    // origin, meets the floor.
    EXPECT_NEAR(car().Position().y, -0.45f, 0.05f) << "the shell rests on the floor itself";
}

TEST_F(RaycastVehicleTest, ItComesBackWithItsBodyAndWaitsWithoutOne) {
    RunFor(world, 1.0f);
    body->SetEnabled(false);
    LogCapture log;
    RunFor(world, 0.2f);
    EXPECT_EQ(vehicle->WheelsOnGround(), 0);
    // Ten steps pass without the body, but the warning is logged once.
    EXPECT_EQ(log.Count("needs a dynamic Rigidbody"), 1u);
    body->SetEnabled(true);
    RunFor(world, 1.0f);
    EXPECT_EQ(vehicle->WheelsOnGround(), 4);
    // A kinematic body is not moved by forces, so the vehicle treats it like a missing one.
    body->isKinematic = true;
    RunFor(world, 0.2f);
    EXPECT_EQ(vehicle->WheelsOnGround(), 0);
    // The world must go on stepping once the car is gone. The fixture's pointers to it must not be
    // used after this.
    world.Destroy(body->gameObject());
    RunFor(world, 0.1f);
}

}  // namespace
}  // namespace spn
