/*
 * Drives a close-up camera rig with queued wheel, mouse and touch input and checks the zoom, the
 * turning, the preset views and the offsets that come out. Build() comes before any use of the
 * rig: it chooses touch or desktop, wires up root, pivot, camera and tuning, and runs one frame.
 * Input is queued and takes effect at the next step. The heading turns the root, the tilt turns
 * the pivot, and the zoom changes the camera's field of view.
 */
#include "game/camera/CameraHandler.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/render/Camera.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn::game::test {
namespace {

constexpr float kFrame = 0.02f;
using math::test::VecNear;

// The close-up rig of a scene: root, pivot and camera, looking at a door, with three preset
// views (entries 1 to 3) and a "Face_Mask" over the door. The screen is 1280 wide, so turns
// count right of x = 512.
class CameraHandlerTest : public ::testing::Test {
protected:
    // Nothing wakes between SuspendActivation() and ResumeActivation(), so the handler finds its
    // fields, views and targets complete when it does. The platform flag is set ahead of that.
    // Without withStates the handler's states are left unset, and the tuning's offsets go unused.
    void Build(bool mobile, bool withStates = true) {
        world.recordingPlatform().mobile = mobile;
        world.SuspendActivation();
        door = &world.CreateObject("Door").transform();
        door->SetPosition({0.0f, 1.0f, 4.0f});
        mask = &world.CreateObject("Face_Mask", door);
        GameObject& root = world.CreateObject("Close-up Rig");
        handler = &root.AddComponent<CameraHandler>();
        pivot = &world.CreateObject("Pivot", &root.transform()).transform();
        GameObject& camObject = world.CreateObject("Camera", pivot);
        camObject.transform().SetLocalPosition({0.0f, 0.3f, -1.0f});
        cam = &camObject.AddComponent<Camera>();
        cam->fieldOfView = 36.0f;

        tuning = std::make_shared<CameraValues>();
        // No smoothing: the angles then follow exactly from the pixels moved, which the expected
        // numbers rely on.
        tuning->turnSmoothing = 0.0f;
        tuning->normalX = 0.4f;
        tuning->normalY = 1.0f;
        tuning->normalZ = -2.5f;
        handler->values = tuning;
        handler->pivot = pivot;
        handler->camTrans = &camObject.transform();
        handler->cam = cam;
        if (withStates) handler->states = door;
        // Entry 0 is an empty place in both lists, so that views 1 to 3 sit at the indices the
        // buttons use.
        handler->CameraStates.push_back(nullptr);
        handler->Head_Targets.emplace_back(nullptr);
        for (int i = 1; i <= 3; ++i) {
            auto view = std::make_shared<CameraValues>();
            view->moveSpeed = static_cast<float>(i);
            handler->CameraStates.push_back(view);
            Transform& spot = world.CreateObject("View " + std::to_string(i)).transform();
            spot.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
            handler->Head_Targets.emplace_back(&spot);
        }
        world.ResumeActivation();
        // One frame has run when Build() returns, so with states set a test starts with the
        // sideways and depth offsets already applied.
        world.Step(kFrame);
    }

    // Only queues. Calling it for one finger and Move() for the other puts both movements into the
    // same frame, as the pinch test does.
    void Touch(int finger, glm::vec2 at, TouchPhase phase) { world.input().QueueTouch(finger, at, phase); }
    void Land(int finger, glm::vec2 at) {
        Touch(finger, at, TouchPhase::Began);
        world.Step(kFrame);
    }
    // `to` is the new position, not a distance; the drag is the difference from the finger's last
    // place.
    void Move(int finger, glm::vec2 to) {
        Touch(finger, to, TouchPhase::Moved);
        world.Step(kFrame);
    }
    void Lift(int finger, glm::vec2 at) {
        Touch(finger, at, TouchPhase::Ended);
        world.Step(kFrame);
    }
    void Wheel(float steps) {
        world.input().QueueWheel({0.0f, steps});
        world.Step(kFrame);
    }

    World world;
    CameraHandler* handler = nullptr;
    std::shared_ptr<CameraValues> tuning;
    Transform* door = nullptr;
    GameObject* mask = nullptr;
    Transform* pivot = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraHandlerTest, TheWheelZoomsBetween33And40DegreesAndOnlyUnderControl) {
    struct Case {
        float fov, steps;
        bool canControl;
        float expected;
    };
    const Case cases[] = {
        {40.0f, -1.0f, true, 40.0f},  // a step down doubles, held at 40
        {40.0f, 1.0f, true, 33.0f},   // a step up halves to 20, held at 33
        {36.0f, 0.2f, true, 33.0f},   // any step counts whole
        {36.0f, -1.0f, false, 36.0f},
    };
    Build(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fov << "° and " << c.steps << " steps");
        cam->fieldOfView = c.fov;
        handler->SetControls(c.canControl);
        Wheel(c.steps);
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.expected);
    }
}

TEST_F(CameraHandlerTest, TwoFingersZoomWhileTheyMoveApartOrTogether) {
    Build(true);
    std::vector<glm::vec2> heard;
    const CallbackList<float, float>::Entry listener([&](float from, float to) { heard.push_back({from, to}); });
    handler->onPinch = handler->onPinch.Add(listener);

    // Over the HUD and without control, a pinch still zooms.
    GameObject& canvas = spn::test::MakeCanvas(world, "HUD");
    spn::test::MakeImage(world, "Panel", canvas, {0.0f, 0.0f}, {1280.0f, 720.0f});
    handler->SetControls(false);
    Land(0, {600.0f, 360.0f});
    Land(1, {700.0f, 360.0f});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 36.0f) << "landing is no pinch";
    Touch(0, {580.0f, 360.0f}, TouchPhase::Moved);
    Move(1, {720.0f, 360.0f});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 33.0f) << "spread from 100 to 140 px: 36 x 100 / 140, held at 33";
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], glm::vec2(100.0f, 140.0f));

    cam->fieldOfView = 36.0f;
    world.Step(kFrame);  // both resting
    EXPECT_FLOAT_EQ(cam->fieldOfView, 36.0f);
    // Closing a little: 140 to 130 apart widens by 14/13.
    Move(1, {710.0f, 360.0f});
    // About 38.8, below the limit of 40, so the ratio itself is tested here.
    EXPECT_NEAR(cam->fieldOfView, 36.0f * 140.0f / 130.0f, 1e-3f);
    // A pinch in which a finger lifts does nothing.
    const float before = cam->fieldOfView;
    Touch(0, {500.0f, 360.0f}, TouchPhase::Moved);
    Lift(1, {710.0f, 360.0f});
    EXPECT_FLOAT_EQ(cam->fieldOfView, before);
    // Two so far: the spread and the closing. The resting frame and the lift add none.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(handler->lookAngle, 0.0f) << "no turning without control or over the HUD";

    // The listener writes to a local vector, so it must be gone before the test returns, as the
    // handler lives on in the fixture.
    handler->onPinch = handler->onPinch.Remove(listener);
}

TEST_F(CameraHandlerTest, OnATouchScreenAFingerOnTheRightPartTurnsTheViewWhileItMoves) {
    Build(true);
    // 1 px of drag is 0.1 of input, 0.8° at speed 8.
    Land(0, {800.0f, 300.0f});
    Move(0, {820.0f, 300.0f});
    // 20 px make 2 of input, and times 8 that is 16°.
    EXPECT_FLOAT_EQ(handler->lookAngle, 16.0f);
    EXPECT_TRUE(VecNear(math::Forward(handler->transform().Rotation()), math::Forward(math::AngleAxis(16.0f, {0, 1, 0}))));

    // A finger resting after the drag, or one still down once control is taken, turns nothing more.
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(handler->lookAngle, 16.0f);
    handler->SetControls(false);
    Move(0, {840.0f, 300.0f});
    EXPECT_FLOAT_EQ(handler->lookAngle, 16.0f);
    handler->SetControls(true);
    Lift(0, {840.0f, 300.0f});

    // On the line of 40 % of the width, or left of it: no turn.
    Land(0, {400.0f, 300.0f});
    // 512 is 40 % of 1280; the line itself counts as left, so this drag of 112 px does nothing.
    Move(0, {512.0f, 300.0f});
    EXPECT_FLOAT_EQ(handler->lookAngle, 16.0f);
    Lift(0, {512.0f, 300.0f});

    // During a pinch a finger moving on the right turns the view as well.
    Land(0, {600.0f, 300.0f});
    Land(1, {900.0f, 300.0f});
    Move(1, {910.0f, 300.0f});
    // 10 px add 8° to the 16. The same movement widens the finger distance from 300 to 310 px, so
    // the field of view goes to 36 x 300 / 310, about 34.8.
    EXPECT_FLOAT_EQ(handler->lookAngle, 24.0f);
    EXPECT_NE(cam->fieldOfView, 36.0f);
}

TEST_F(CameraHandlerTest, TheTiltStopsAtItsLimitsAndTheHeadingDoesNot) {
    Build(true);
    Land(0, {800.0f, 300.0f});
    // Ten moves of 10 px: 100 px, or 80°, held at 35.
    for (int i = 0; i < 10; ++i) Move(0, {800.0f, 300.0f - 10.0f * static_cast<float>(i + 1)});
    EXPECT_FLOAT_EQ(handler->tiltAngle, 35.0f) << "80° asked for";
    Move(0, {800.0f, 150.0f});
    EXPECT_FLOAT_EQ(handler->tiltAngle, 35.0f);
    EXPECT_TRUE(VecNear(math::Forward(pivot->LocalRotation()), math::Forward(math::AngleAxis(35.0f, {1, 0, 0}))));
    // 12.5 px back are 10°. The excess of the drags before was dropped at the limit, or the tilt
    // would not leave 35 yet.
    Move(0, {800.0f, 162.5f});
    EXPECT_FLOAT_EQ(handler->tiltAngle, 25.0f) << "back down at once";
    for (int i = 0; i < 5; ++i) Move(0, {800.0f, 300.0f + 30.0f * static_cast<float>(i)});
    EXPECT_FLOAT_EQ(handler->tiltAngle, -35.0f);

    Lift(0, {800.0f, 420.0f});
    Land(0, {600.0f, 300.0f});
    // 30 moves of 20 px are 600 px, which at 0.8° each make 480°.
    for (int i = 1; i <= 30; ++i) Move(0, {600.0f + 20.0f * static_cast<float>(i), 300.0f});
    EXPECT_FLOAT_EQ(handler->lookAngle, 480.0f) << "the heading grows without wrapping";
}

TEST_F(CameraHandlerTest, OnTheDesktopTheMiddleButtonTurnsAndTheSmoothingEasesIn) {
    Build(false);
    world.input().QueueMouseMove({700.0f, 300.0f});
    world.Step(kFrame);
    // The move before only puts the pointer in place; this one is a 10 px movement with no button
    // held.
    world.input().QueueMouseMove({710.0f, 300.0f});
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(handler->lookAngle, 0.0f) << "no button, no turn";
    world.input().QueueMouseButton(2, true);
    world.Step(kFrame);
    world.input().QueueMouseMove({720.0f, 300.0f});
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(handler->lookAngle, 8.0f);

    // The handler shares this tuning object, so the change counts from the next frame. The 30 px
    // that follow are 3 of input, against the 1 that smoothX held.
    tuning->turnSmoothing = 0.3f;
    world.input().QueueMouseMove({750.0f, 300.0f});
    world.Step(kFrame);
    EXPECT_GT(handler->smoothX, 1.0f);
    EXPECT_LT(handler->smoothX, 3.0f) << "eased from last frame's 1 towards this frame's 3";
}

// Entry 1 keeps the heading at 50, entries 2 and 3 set it back to 0, and entry 2 also hides the
// mask.
TEST_F(CameraHandlerTest, PresetViewsSwitchTuningAndTargetAndTheRootGlidesOver) {
    Build(false);
    handler->lookAngle = 50.0f;
    handler->Switch_To_HairCutting();
    EXPECT_EQ(handler->values, handler->CameraStates[1]);
    EXPECT_EQ(handler->target.Get(), handler->Head_Targets[1].Get());
    EXPECT_FLOAT_EQ(handler->lookAngle, 50.0f);
    const glm::vec3 from = handler->transform().Position();
    world.Step(kFrame);
    const glm::vec3 step = handler->transform().Position();
    EXPECT_GT(glm::distance(from, step), 0.0f);
    EXPECT_LT(glm::distance(step, glm::vec3(1, 0, 0)), glm::distance(from, glm::vec3(1, 0, 0)));

    ASSERT_TRUE(mask->activeSelf());
    handler->Mask_Peeling();
    EXPECT_EQ(handler->values, handler->CameraStates[2]);
    EXPECT_FLOAT_EQ(handler->lookAngle, 0.0f);
    EXPECT_FALSE(mask->activeSelf());
    handler->lookAngle = 20.0f;
    handler->Eyebrow_Cam();
    EXPECT_EQ(handler->target.Get(), handler->Head_Targets[3].Get());
    EXPECT_FLOAT_EQ(handler->lookAngle, 0.0f);
    // 200 frames are 4 s, time enough for the glide to x = 3.
    for (int i = 0; i < 200; ++i) world.Step(kFrame);
    EXPECT_TRUE(VecNear(handler->transform().Position(), {3, 0, 0}, 1e-3f));

    // A scene with fewer views than the buttons ask for keeps the view it has.
    const auto values = handler->values;
    // Leaves entries 0 and 1, while the target list keeps its four. Both calls then have to leave
    // everything alone: tuning, target and heading.
    handler->CameraStates.resize(2);
    handler->lookAngle = 20.0f;
    handler->Mask_Peeling();
    handler->Eyebrow_Cam();
    EXPECT_EQ(handler->values, values);
    EXPECT_EQ(handler->target.Get(), handler->Head_Targets[3].Get());
    EXPECT_FLOAT_EQ(handler->lookAngle, 20.0f);
}

TEST_F(CameraHandlerTest, ThePivotAndCameraTakeTheTuningsOffsetsOnlyWithStatesSet) {
    Build(false);
    // Offsets at once, the height at moveSpeed per second, twice a frame.
    EXPECT_FLOAT_EQ(pivot->LocalPosition().x, 0.4f);
    EXPECT_FLOAT_EQ(handler->camTrans->LocalPosition().z, -2.5f);
    // The camera keeps its own height; normalY goes to the pivot instead.
    EXPECT_FLOAT_EQ(handler->camTrans->LocalPosition().y, 0.3f);
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_FLOAT_EQ(pivot->LocalPosition().y, 1.0f);
    // Left aim mirrors the sideways offset: 0.4 becomes -0.4 within a frame.
    handler->leftAim = true;
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(pivot->LocalPosition().x, -0.4f);
}

TEST_F(CameraHandlerTest, WithoutStatesTheOffsetsStayAndTheRootStillFollows) {
    Build(false, false);
    EXPECT_EQ(pivot->LocalPosition(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(handler->camTrans->LocalPosition().z, -1.0f);
    // Gives the root something to follow, yet the pivot stays at zero: having a target does not
    // bring the offsets in.
    handler->Init(door);
    for (int i = 0; i < 200; ++i) world.Step(kFrame);
    EXPECT_TRUE(VecNear(handler->transform().Position(), door->Position(), 1e-3f));
    EXPECT_EQ(pivot->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(CameraHandlerTest, InstanceFindsTheRigOrSaysThereIsNone) {
    {
        LogCapture log;
        EXPECT_EQ(CameraHandler::Instance(world), nullptr);
        EXPECT_TRUE(log.Contains("There is no camera handler in the scene"));
    }
    Build(false);
    // A new capture, so that the message from the empty world above isn't counted.
    LogCapture log;
    EXPECT_EQ(CameraHandler::Instance(world), handler);
    EXPECT_EQ(log.Count(), 0u);
}

}  // namespace
}  // namespace spn::game::test
