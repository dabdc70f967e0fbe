/*
 * Drives a car through its controller with pedals, an arrow key and a steering axis, then reads
 * the results back from the vehicle. Input enters through the two touch buttons or the world's
 * input, the controller turns it into engine force, brake and steering as frames run, and the
 * physics turns those into forward speed. The controller sits on the driver object, which starts
 * inactive, so a test has to switch that object on before any input counts. Switching it off again
 * is the way out of the car.
 */
#include "game/characters/CarController.hpp"

#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/RaycastVehicle.hpp"
#include "packages/touchinput/TouchButton.hpp"
#include "packages/touchinput/TouchInput.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

// A car on a floor, with its driver object (inactive, as when the player walks) below it.
class CarControllerTest : public GameFixture {
protected:
    CarControllerTest() {
        GameObject& floor = world.CreateObject("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().size = {60.0f, 1.0f, 60.0f};

        GameObject& carObject = world.CreateObject("Car");
        auto& shell = carObject.AddComponent<BoxCollider>();
        shell.center = {0.0f, 0.75f, 0.0f};
        shell.size = {1.8f, 0.6f, 4.0f};
        carObject.AddComponent<Rigidbody>().mass = 1200.0f;
        car = &carObject.AddComponent<RaycastVehicle>();
        const glm::vec3 places[] = {
            {-0.8f, 0.35f, 1.35f}, {0.8f, 0.35f, 1.35f}, {-0.8f, 0.35f, -1.35f}, {0.8f, 0.35f, -1.35f}};
        // The first two places have z = 1.35 and the last two z = -1.35, so i < 2 marks the front
        // pair and i >= 2 the rear pair. Reordering the places would swap the two flags between
        // the axles.
        for (int i = 0; i < 4; ++i) {
            Transform& wheel = world.CreateObject("Wheel", &carObject.transform()).transform();
            wheel.SetLocalPosition(places[i]);
            car->wheels.push_back({&wheel, 0.35f, i < 2, i >= 2});
        }
        driver = &world.CreateObject("Driver", &carObject.transform());
        // Switched off before the controller is added, so both pedals are assigned by the time a
        // test activates the driver.
        driver->SetActive(false);
        controller = &driver->AddComponent<CarController>();
        controller->gasPedal = gas = &Pedal("Gas");
        controller->brakePedal = brake = &Pedal("Brake");
        Run(1.0f);  // settled on its springs
    }

    TouchButton& Pedal(const char* name) {
        TouchButton& pedal = world.CreateObject(name).AddComponent<TouchButton>();
        pedal.buttonName.clear();
        return pedal;
    }
    // Down and up carry the same pointer id, so the release belongs to the finger that pressed.
    static void Press(TouchButton& pedal, bool down) {
        PointerEventData finger;
        finger.pointerId = 0;
        if (down)
            pedal.OnPointerDown(finger);
        else
            pedal.OnPointerUp(finger);
    }

    RaycastVehicle* car = nullptr;
    GameObject* driver = nullptr;
    CarController* controller = nullptr;
    TouchButton* gas = nullptr;
    TouchButton* brake = nullptr;
};

TEST_F(CarControllerTest, TheGasPedalDrivesTheBrakePedalStopsThenBacksUp) {
    driver->SetActive(true);
    EXPECT_EQ(controller->vehicle.Get(), car) << "the car it sits in";
    Press(*gas, true);
    Run(2.0f);
    EXPECT_FLOAT_EQ(car->engineForce(), controller->motorForce);
    EXPECT_GT(car->ForwardSpeed(), 3.0f);

    Press(*gas, false);
    Press(*brake, true);
    // Two frames let the pedal reach the vehicle but are too short to stop a car doing more than
    // 3, so braking is seen before the same held pedal turns to reversing.
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(car->engineForce(), 0.0f) << "rolling forward: the pedal brakes";
    EXPECT_FLOAT_EQ(car->brake(), controller->brakeForce);
    Run(3.0f);
    EXPECT_LT(car->ForwardSpeed(), -0.5f) << "standing, it backs up";
    EXPECT_FLOAT_EQ(car->engineForce(), -controller->motorForce * controller->reverseShare);

    // Nothing pressed: it rolls out under a light brake.
    Press(*brake, false);
    Run(3.0f);
    EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.05f);
}

TEST_F(CarControllerTest, TheKeysAndTheOnScreenSteeringTurnTheWheelAtItsSpeed) {
    driver->SetActive(true);
    world.input().QueueKey(KeyCode::UpArrow, true);
    Run(1.0f);
    EXPECT_GT(car->ForwardSpeed(), 1.0f);
    EXPECT_GT(controller->throttle, 0.9f);

    TouchInput::SetAxis(world, "Horizontal", 1.0f);  // the steering control held fully right
    Run(0.1f);
    EXPECT_NEAR(car->steering(), 12.0f, 0.01f) << "120 degrees a second";
    // Steering moves at a limited rate: 0.6 s at 120 degrees a second would reach 72 degrees, so
    // reading exactly maxSteerAngle here shows the limit holding.
    Run(0.5f);
    EXPECT_FLOAT_EQ(car->steering(), controller->maxSteerAngle);
    Run(1.0f);
    EXPECT_GT(car->transform().Position().x, 0.3f) << "turning right";
}

TEST_F(CarControllerTest, GettingOutParksTheCar) {
    driver->SetActive(true);
    Press(*gas, true);
    TouchInput::SetAxis(world, "Horizontal", -1.0f);
    Run(1.0f);
    driver->SetActive(false);
    // No frame runs between switching the driver off and these three checks, so the parking has to
    // happen within SetActive itself.
    EXPECT_FLOAT_EQ(car->engineForce(), 0.0f);
    EXPECT_FLOAT_EQ(car->brake(), controller->brakeForce);
    EXPECT_FLOAT_EQ(car->steering(), 0.0f);
    Run(3.0f);
    EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.05f) << "the held pedal drives nothing now";
}

}  // namespace
}  // namespace spn::game::test
