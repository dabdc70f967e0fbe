/*
 * Simulates touches and mouse drags on a part in front of a camera and checks that it follows the
 * pointer, turns to its target and glides back to its hold spot. Input is queued and takes effect
 * when the world steps, so Finger does both in one call. Expected positions come from the camera's
 * own conversions between screen and world. A typed suite at the end runs the same glide checks on
 * two components that share this behaviour.
 */
#include "game/tasks/Drag_Object.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "game/tasks/ObjectPositionControl_3d_Object.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::game::test {
namespace {

using math::test::SameRotation;
using math::test::VecNear;

constexpr float kFrame = 0.02f;

// A 1280x720 screen seen by a main camera at the origin looking along +Z, and a part with a
// small box collider held at the centre of the view, 2 units ahead, facing a target far ahead.
class DragObjectTest : public ::testing::Test {
protected:
    DragObjectTest() {
        // The tag makes this the main camera, which the part is expected to have found for itself
        // by the time a test begins.
        GameObject& view = world.CreateObject("Main Camera");
        view.tag = "MainCamera";
        camera = &view.AddComponent<Camera>();

        target = &world.CreateObject("Target").transform();
        target->SetPosition({0, 0, 20});

        GameObject& go = world.CreateObject("Part");
        go.transform().SetPosition({0, 0, 2});
        // Half of 0.3 is 0.15, so with the centre at depth 2 the front face lies at 1.85. That is
        // why the tests aim their presses at points with z = 1.85.
        go.AddComponent<BoxCollider>().size = glm::vec3(0.3f);
        part = &go.AddComponent<Drag_Object>();
        // The x and y values are fractions of the view, with 0.5 as the middle, and the third is
        // the distance ahead of the camera, so this spot is (0, 0, 2) in the world.
        part->Screen_Offset = {0.5f, 0.5f, 2.0f};
        part->lookAtTarget = target;
        part->eventDownTask.AddListener([this] { ++downs; });
        part->eventUpTask.AddListener([this] { ++ups; });
        // One step lets the part start up before the first input arrives.
        world.Step(kFrame);
    }

    // Drops the depth that WorldToScreenPoint returns as z and keeps the pixel position.
    glm::vec2 ScreenOf(glm::vec3 p) const { return glm::vec2(camera->WorldToScreenPoint(p)); }
    glm::vec3 Position() const { return part->transform().Position(); }
    void Finger(glm::vec2 at, TouchPhase phase) {
        world.input().QueueTouch(0, at, phase);
        world.Step(kFrame);
    }
    // Summing 0.02 in floats may cost one frame more than the exact quotient, so callers check
    // positions that have settled, not a frame count.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) world.Step(kFrame);
    }

    World world;
    Camera* camera = nullptr;
    Transform* target = nullptr;
    Drag_Object* part = nullptr;
    int downs = 0;
    int ups = 0;
};

TEST_F(DragObjectTest, FollowsTheFingerAtItsDepthWithTheGrabPointUnderItAndGlidesBackWhenLetGo) {
    ASSERT_EQ(part->cam.Get(), camera) << "the main camera, from the start";
    // Grabbed a little off its centre: that offset stays under the finger.
    const glm::vec2 grab = ScreenOf({0.1f, 0.05f, 1.85f});
    Finger(grab, TouchPhase::Began);
    EXPECT_TRUE(part->inUse);
    EXPECT_EQ(downs, 1);
    EXPECT_NEAR(part->screenPoint.z, 2.0f, 1e-4f) << "its depth in front of the camera";
    // The ray through the grab point passes about (0.108, 0.054) at depth 2, so keeping that point
    // under the finger takes an offset of about (-0.108, -0.054).
    const glm::vec3 startOffset = part->offset;

    // At depth 2 a pixel is about 0.0032 units (2.309 units of height over 720 pixels), so this
    // moves the part by roughly 0.64 to the right and 0.38 down.
    const glm::vec2 moved = grab + glm::vec2(200.0f, -120.0f);
    Finger(moved, TouchPhase::Moved);
    EXPECT_TRUE(VecNear(Position(), camera->ScreenToWorldPoint(moved.x, moved.y, 2.0f) + startOffset, 1e-4f));
    EXPECT_NEAR(camera->WorldToScreenPoint(Position()).z, 2.0f, 1e-4f) << "in the plane parallel to the screen";
    EXPECT_TRUE(VecNear(part->transform().Forward(), glm::normalize(target->Position() - Position()), 1e-4f))
        << "it faces its target while dragged";
    // No new touch events are queued here: the finger is still down but at rest.
    Run(0.5f);
    EXPECT_TRUE(VecNear(Position(), camera->ScreenToWorldPoint(moved.x, moved.y, 2.0f) + startOffset, 1e-4f))
        << "no glide while held";

    Finger(moved, TouchPhase::Ended);
    EXPECT_FALSE(part->inUse);
    EXPECT_EQ(ups, 1);
    Run(1.0f);
    EXPECT_TRUE(VecNear(Position(), {0, 0, 2}, 1e-3f)) << "back at the hold spot";
    EXPECT_EQ(downs, 1);
}

TEST_F(DragObjectTest, APressWithoutAMoveHoldsItWhereItWasUntilTheRelease) {
    part->transform().SetPosition({0.4f, 0.2f, 2.0f});  // on its way back from a drop
    Finger(ScreenOf({0.4f, 0.2f, 1.85f}), TouchPhase::Began);
    // Read after the press frame, so only movement during the hold is measured. The second that
    // follows would be long enough to glide home, as the same wait after the release shows.
    const glm::vec3 pressedAt = Position();
    Run(1.0f);
    EXPECT_TRUE(VecNear(Position(), pressedAt, 1e-4f));
    Finger(ScreenOf(pressedAt), TouchPhase::Ended);
    Run(1.0f);
    EXPECT_TRUE(VecNear(Position(), {0, 0, 2}, 1e-3f));
}

TEST_F(DragObjectTest, AMouseDragMovesItToo) {
    const glm::vec2 from = ScreenOf({0, 0, 1.85f});
    // The pointer is placed before the button goes down, so the press lands on the part.
    world.input().QueueMouseMove(from);
    world.input().QueueMouseButton(0, true);
    world.Step(kFrame);
    world.input().QueueMouseMove(from + glm::vec2(-300.0f, 0.0f));
    world.Step(kFrame);
    // 300 pixels are about 0.96 units at this depth; the loose bound only asks for a clear move to
    // the left.
    EXPECT_LT(Position().x, -0.3f);
    world.input().QueueMouseButton(0, false);
    world.Step(kFrame);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(DragObjectTest, ChangeRotationHoldsOnlyUntilTheNextLateStepTurnsItToItsTarget) {
    GameObject& pose = world.CreateObject("Pose");
    pose.transform().SetEulerAngles({0, 90, 0});
    part->ChangeRotation(&pose.transform());
    EXPECT_TRUE(SameRotation(part->transform().Rotation(), pose.transform().Rotation()));
    // The part at (0, 0, 2) faces a target at (0, 0, 20), so one step turns it back to +Z.
    world.Step(kFrame);
    EXPECT_TRUE(VecNear(part->transform().Forward(), {0, 0, 1}, 1e-4f));

    part->lookAtTarget = nullptr;  // without a target it keeps the rotation it is given
    part->ChangeRotation(&pose.transform());
    world.Step(kFrame);
    EXPECT_TRUE(SameRotation(part->transform().Rotation(), pose.transform().Rotation()));
    // A null pose is accepted and leaves the rotation as it is.
    part->ChangeRotation(nullptr);
    EXPECT_TRUE(SameRotation(part->transform().Rotation(), pose.transform().Rotation()));
}

TEST_F(DragObjectTest, SwitchedOffDuringAPressItIsNoLongerHeldWhenSwitchedOnAgain) {
    Finger(ScreenOf({0, 0, 1.85f}), TouchPhase::Began);
    Finger(ScreenOf({0.5f, 0, 1.85f}), TouchPhase::Moved);
    part->SetEnabled(false);  // placed: the scene stops the dragging mid-press
    Finger(ScreenOf({0.5f, 0, 1.85f}), TouchPhase::Ended);
    EXPECT_EQ(ups, 0) << "a switched-off part hears no release";
    part->SetEnabled(true);
    // The missed release must not leave the part marked as held, because a held part does not
    // glide; the return to the hold spot below depends on this.
    EXPECT_FALSE(part->inUse);
    Run(1.0f);
    EXPECT_TRUE(VecNear(Position(), {0, 0, 2}, 1e-3f));
}

TEST_F(DragObjectTest, WithoutAMainCameraAPressStillFiresItsEventsAndNothingMoves) {
    Finger(ScreenOf({0, 0, 1.85f}), TouchPhase::Began);
    // Switched off only after the press, which needs the camera to find the part under the finger.
    camera->gameObject().SetActive(false);
    part->transform().SetPosition({1, 1, 3});
    Finger({100, 100}, TouchPhase::Moved);
    EXPECT_TRUE(VecNear(Position(), {1, 1, 3}, 1e-5f)) << "no camera to follow the finger through";
    // The finger is no longer over the part, yet the release still reaches it because the press
    // began there.
    Finger({100, 100}, TouchPhase::Ended);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

// Both hold-spot components glide the same way: a share of the way each frame (rate × frame
// time), to the spot as the camera sees it now.
template <class T>
class HoldSpotTest : public DragObjectTest {};
using HoldSpotKinds = ::testing::Types<Drag_Object, ObjectPositionControl_3d_Object>;
TYPED_TEST_SUITE(HoldSpotTest, HoldSpotKinds);

TYPED_TEST(HoldSpotTest, GlidesAShareOfTheWayEachFrameAndFollowsTheCamera) {
    struct Case {
        glm::vec3 holdSpot;
        glm::vec3 expected;  // the spot in the world, with the camera at the origin looking along +Z
    };
    // The base class depends on the type parameter, so its members have to be reached through
    // this.
    World& world = this->world;
    GameObject& go = world.CreateObject("Tool");
    TypeParam& tool = go.template AddComponent<TypeParam>();
    tool.time = 10.0f;
    world.Step(kFrame);
    // tan(30°) × 2 is about 1.155. The right edge of the view is then 1.155 × 16 / 9, about 2.05,
    // from the middle, and the bottom edge 1.155 below it.
    const float halfHeight = std::tan(glm::radians(30.0f)) * 2.0f;  // 60 degrees of view at 2 units
    const Case cases[] = {
        {{0.5f, 0.5f, 2.0f}, {0, 0, 2}},
        {{1.0f, 0.5f, 2.0f}, {halfHeight * 16.0f / 9.0f, 0, 2}},
        {{0.5f, 0.0f, 2.0f}, {0, -halfHeight, 2}},
    };
    for (const Case& c : cases) {
        go.transform().SetPosition({0, 5, 0});
        tool.Screen_Offset = c.holdSpot;
        world.Step(kFrame);
        // For the first case this is (0, 4, 0.4): a fifth of the way from (0, 5, 0) to (0, 0, 2).
        EXPECT_TRUE(VecNear(go.transform().Position(), glm::mix(glm::vec3(0, 5, 0), c.expected, 0.2f), 1e-4f))
            << "a fifth of the way in one 0.02 s frame at rate 10";
        // Each frame leaves 0.8 of the gap, so after 50 frames about 0.00001 of it remains, well
        // inside the tolerance.
        this->Run(1.0f);
        EXPECT_TRUE(VecNear(go.transform().Position(), c.expected, 1e-3f));
    }
    this->camera->transform().SetPosition({3, 0, 0});
    this->Run(1.0f);
    EXPECT_TRUE(VecNear(go.transform().Position(), cases[2].expected + glm::vec3(3, 0, 0), 1e-3f));

    tool.time = 1000.0f;  // a rate past one frame's worth lands on the spot, never beyond it
    this->camera->transform().SetPosition({0, 0, 0});
    // 1000 × 0.02 gives a share of 20, which has to be capped at 1; uncapped, the tool would shoot
    // far past the spot.
    world.Step(kFrame);
    EXPECT_TRUE(VecNear(go.transform().Position(), cases[2].expected, 1e-5f));
}

}  // namespace
}  // namespace spn::game::test
