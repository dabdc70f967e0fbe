#include "game/tasks/Tutorials.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/pointer/ScenePointerEvents.hpp"
#include "engine/render/Camera.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

using spn::test::RunFor;
// A hint (hidden) that a tutorial on a box shows after 1 s; the box sits in front of the main
// camera, in the middle of a 1280x720 screen.
class TutorialsTest : public ::testing::Test {
protected:
    TutorialsTest() {
        GameObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.AddComponent<Camera>();
        world.Get<ScenePointerEvents>();

        hint = &world.CreateObject("Hint");
        hint->SetActive(false);
        GameObject& box = world.CreateObject("Lever");
        box.transform().SetPosition({0.0f, 0.0f, 4.0f});
        box.AddComponent<BoxCollider>();
        tutorial = &box.AddComponent<Tutorials>();
        tutorial->tutorialObj = hint;
        downs.Listen(tutorial->eventDownTask);
        ups.Listen(tutorial->eventUpTask);
        world.Step(kFrame);
    }


    World world;
    GameObject* hint = nullptr;
    Tutorials* tutorial = nullptr;
    EventCount downs, ups;
};

TEST_F(TutorialsTest, TheHintShowsAfterItsDelayInGameTime) {
    tutorial->AppearTutorial();
    RunFor(world, 0.96f);
    EXPECT_FALSE(hint->activeSelf());
    RunFor(world, 0.06f);
    EXPECT_TRUE(hint->activeSelf());

    // Half speed stretches the wait; a second call while pending changes nothing.
    tutorial->DisappearTutorial();
    world.time.timeScale = 0.5f;
    tutorial->AppearTutorial();
    tutorial->AppearTutorial();
    RunFor(world, 1.9f);
    EXPECT_FALSE(hint->activeSelf());
    RunFor(world, 0.14f);
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(TutorialsTest, HidingBeforeTheDelayCancelsTheShowing) {
    tutorial->AppearTutorial();
    RunFor(world, 0.5f);
    tutorial->DisappearTutorial();
    RunFor(world, 2.0f);
    EXPECT_FALSE(hint->activeSelf());

    tutorial->AppearTutorial();
    RunFor(world, 1.1f);
    tutorial->DisappearTutorial();
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TutorialsTest, APressOnTheObjectFiresDownAndItsReleaseUpWhereverItEnds) {
    Input& input = world.input();
    input.QueueMouseMove({640, 360});
    input.QueueMouseButton(0, true);
    world.Step(kFrame);
    EXPECT_EQ(downs.calls, 1);
    EXPECT_EQ(ups.calls, 0);
    input.QueueMouseMove({20, 20});  // off the object
    world.Step(kFrame);
    input.QueueMouseButton(0, false);
    world.Step(kFrame);
    EXPECT_EQ(ups.calls, 1);

    // A press that lands beside the object is not its.
    input.QueueMouseButton(0, true);
    world.Step(kFrame);
    input.QueueMouseButton(0, false);
    world.Step(kFrame);
    EXPECT_EQ(downs.calls, 1);
    EXPECT_EQ(ups.calls, 1);
}

}  // namespace
}  // namespace spn::game::test
