/*
 * Switches between a walking mechanic and drivable vehicles, and checks who is active, which
 * controls show and which camera leads. One call with an index activates that character and its
 * controls, switches the others off and raises the priority of the matching camera: the orbit rig
 * for walking, the driving camera for vehicles. The camera brain picks up the new priority when
 * the world steps, so the tests step before asking it. A last test, with a world of its own,
 * covers placing the player at a spot.
 */
#include "game/characters/SwitchPlayer.hpp"

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "game/characters/PlayerPositionAndRotation.hpp"
#include "packages/vcam/VirtualCamera.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

// A mechanic on foot with the stick and jump button, the customer's car with its pedals and
// steering (and the point the driving camera looks at), and a forklift nobody has driven yet;
// the orbit rig and the driving camera start level at 10, as the gameplay scene has them.
class SwitchPlayerTest : public GameFixture {
protected:
    SwitchPlayerTest() {
        MakeCameraManager();
        freeLook->Priority = 10;
        drivingCamera = &world.CreateObject("Driving Camera").AddComponent<VirtualCamera>();
        switcher = &world.CreateObject("Switcher").AddComponent<SwitchPlayer>();
        switcher->cm = freeLook;
        switcher->vm = drivingCamera;
        // The order in this list is the index passed to CanSwitch: 0 walks, 1 and 2 drive. The
        // forklift has no controls, so a switch must also cope with an empty list.
        switcher->switchPlayer = {Character("Mechanic", false, {"Stick", "Jump"}),
                                  Character("Car", true, {"Gas", "Brake", "Steering"}),
                                  Character("Forklift", true, {})};
        world.Step(kFrame);
    }

    Swich Character(const std::string& name, bool drives, std::vector<std::string> controls) {
        Swich entry;
        entry.player = &world.CreateObject(name);
        entry.canDrive = drives;
        // Only a driver gets a look-at point; it is a child of the vehicle and so moves with it.
        if (drives) entry.lookAtPoint = &world.CreateObject(name + " Look", &entry.player->transform());
        for (const std::string& control : controls) entry.controls.emplace_back(&world.CreateObject(control));
        return entry;
    }
    const Swich& Entry(int i) const { return switcher->switchPlayer[static_cast<size_t>(i)]; }
    bool Active(const Ref<GameObject>& object) const { return object->activeSelf(); }
    bool ControlsActive(int i) const {
        for (const auto& c : Entry(i).controls)
            if (!Active(c)) return false;
        // An empty list counts as not active; otherwise an entry without controls would pass this
        // check without showing anything.
        return !Entry(i).controls.empty();
    }

    VirtualCamera* drivingCamera = nullptr;
    SwitchPlayer* switcher = nullptr;
};

TEST_F(SwitchPlayerTest, DrivingAndWalkingTakeTurnsWithTheCamerasAndControls) {
    LogCapture log;
    switcher->CanSwitch(1);
    EXPECT_FALSE(Active(Entry(0).player));
    EXPECT_TRUE(Active(Entry(1).player));
    EXPECT_FALSE(Active(Entry(2).player)) << "one never driven is switched off too";
    EXPECT_FALSE(Active(Entry(0).controls[0]));
    EXPECT_TRUE(ControlsActive(1));
    // The camera in use ends one above the other: the rig stands at 10, so the driving camera gets
    // 11. Walking then gives the rig 11 + 1 = 12, and driving again gives 12 + 1 = 13.
    EXPECT_EQ(drivingCamera->Priority, 11);
    EXPECT_EQ(drivingCamera->Follow.Get(), &Entry(1).player->transform());
    EXPECT_EQ(drivingCamera->LookAt.Get(), &Entry(1).lookAtPoint->transform());
    EXPECT_TRUE(log.Contains("Index is 1"));
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), drivingCamera);

    switcher->CanSwitch(0);
    EXPECT_TRUE(Active(Entry(0).player));
    EXPECT_FALSE(Active(Entry(1).player));
    EXPECT_TRUE(ControlsActive(0));
    EXPECT_FALSE(Active(Entry(1).controls[0]));
    EXPECT_EQ(freeLook->Priority, 12);
    EXPECT_EQ(drivingCamera->Follow.Get(), &Entry(1).player->transform()) << "left as it was";
    EXPECT_TRUE(log.Contains("Index is 0"));
    world.Step(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), freeLook);

    // The priorities climb with every switch and never come down.
    switcher->CanSwitch(1);
    EXPECT_EQ(drivingCamera->Priority, 13);
    switcher->CanSwitch(2);
    // Going from one vehicle to another keeps 13, as the rig still stands at 12. Only the target
    // that the camera follows changes.
    EXPECT_EQ(drivingCamera->Priority, 13);
    EXPECT_EQ(drivingCamera->Follow.Get(), &Entry(2).player->transform());
}

TEST_F(SwitchPlayerTest, ACharacterThatIsNotThereChangesNothing) {
    switcher->CanSwitch(0);
    for (int index : {3, -1}) {
        // Captured afresh for each index and only after the valid switch above, whose own "Index
        // is" line would otherwise make the last check fail.
        LogCapture log;
        switcher->CanSwitch(index);
        EXPECT_TRUE(Active(Entry(0).player)) << index;
        EXPECT_TRUE(ControlsActive(0)) << index;
        // 11 is the value the valid switch to the mechanic left, one above the driving camera's
        // 10; a refused index must not raise it.
        EXPECT_EQ(freeLook->Priority, 11) << index;
        EXPECT_TRUE(log.Contains("no character " + std::to_string(index))) << index;
        EXPECT_FALSE(log.Contains("Index is"));
    }
}

TEST_F(SwitchPlayerTest, DeactivateHidesEveryControlAndLowersTheDrivingCamera) {
    switcher->CanSwitch(1);
    switcher->Deactivate();
    for (int i = 0; i < 2; ++i)
        for (const auto& control : Entry(i).controls) EXPECT_FALSE(Active(control));
    // The switch to the car had raised it from 10 to 11, and deactivating takes that step back.
    EXPECT_EQ(drivingCamera->Priority, 10);
    EXPECT_TRUE(Active(Entry(1).player)) << "the characters stay as they are";

    // Without a control object anywhere the camera is left alone.
    for (Swich& entry : switcher->switchPlayer) entry.controls.clear();
    // A value that switching did not produce, so any lowering or reset would be noticed.
    drivingCamera->Priority = 14;
    switcher->Deactivate();
    EXPECT_EQ(drivingCamera->Priority, 14);
}

TEST(PlayerPositionAndRotation, PlacesTheObjectAtTheSpotFacingWhereItFaces) {
    World world;
    GameObject& player = world.CreateObject("Player");
    auto& placement = player.AddComponent<PlayerPositionAndRotation>();
    GameObject& parent = world.CreateObject("Bay");
    // The bay is turned by 90 degrees, so the spot's local +Z points along world +X: 2 m ahead of
    // (4, 0, 1) is (6, 0, 1), and the yaws add up to 90 + 45 = 135. Using the spot's local values
    // instead would fail both checks.
    parent.transform().SetPositionAndRotation({4.0f, 0.0f, 1.0f}, math::Euler({0.0f, 90.0f, 0.0f}));
    Transform& spot = world.CreateObject("Spot", &parent.transform()).transform();
    spot.SetLocalPosition({0.0f, 0.0f, 2.0f});
    spot.SetLocalRotation(math::Euler({0.0f, 45.0f, 0.0f}));

    placement.SetPlayerPosition(&spot);
    EXPECT_TRUE(math::test::VecNear(player.transform().Position(), glm::vec3(6.0f, 0.0f, 1.0f), 1e-4f));
    EXPECT_TRUE(math::test::SameRotation(player.transform().Rotation(), math::Euler({0.0f, 135.0f, 0.0f})));

    placement.SetPlayerPosition(nullptr);  // no spot: stays put
    EXPECT_TRUE(math::test::VecNear(player.transform().Position(), glm::vec3(6.0f, 0.0f, 1.0f), 1e-4f));
}

}  // namespace
}  // namespace spn::game::test
