/*
 * Checks which virtual camera the brain shows, how it moves the real camera from one view to the
 * next, and when it updates. Each test adds cameras with a name, position and priority, steps the
 * world and reads the shown position. Changing a priority or switching an object on or off takes
 * effect at the brain's next update, so a step comes between a change and its check. That first
 * step also starts a blend at zero elapsed time, which is why reaching a given moment takes one
 * step more than its frames. The last test needs no world and checks the blend weights directly.
 */
#include <gtest/gtest.h>

#include "VcamFixture.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace spn::vcam_test {
namespace {

using CameraBrainTest = VcamFixture;

TEST_F(CameraBrainTest, ShowsTheHighestPriorityAndOnATieTheCameraThatCameOnLast) {
    // With cuts, each change of camera shows in full after a single step, so the choice can be
    // read from the position.
    brain->m_DefaultBlend = CameraBlendDefinition::Cut();
    VirtualCamera& a = AddCamera("A", {1, 0, 0}, 10);
    VirtualCamera& b = AddCamera("B", {2, 0, 0}, 5);
    Steps(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
    EXPECT_FLOAT_EQ(Shown().x, 1.0f);

    b.Priority = 20;
    Steps(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    EXPECT_FLOAT_EQ(Shown().x, 2.0f);

    VirtualCamera& c = AddCamera("C", {3, 0, 0}, 20);  // ties with B, came on later
    Steps(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &c);

    // Switching off and on again renews B's place in the order without touching its priority,
    // which still ties with C at 20.
    b.gameObject().SetActive(false);
    b.gameObject().SetActive(true);  // now B came on last
    Steps(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);

    b.SetEnabled(false);  // a disabled camera is not live
    Steps(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &c);

    c.gameObject().SetActive(false);
    a.gameObject().SetActive(false);
    Steps(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    // 3 is the position of C, the last camera shown.
    EXPECT_FLOAT_EQ(Shown().x, 3.0f);  // with nothing live the camera stays put
}

// There is no earlier view to blend from, so the first camera is taken over whole: position,
// rotation and lens.
TEST_F(CameraBrainTest, TheFirstCameraIsCutToAndTheBrainWritesItsLens) {
    VirtualCamera& a = AddCamera("A", {4, 5, 6}, 10, 35.0f);
    a.m_Lens.NearClipPlane = 0.5f;
    a.m_Lens.FarClipPlane = 200.0f;
    a.transform().SetEulerAngles({0, 90, 0});
    Steps(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(Shown().y, 5.0f);
    EXPECT_LT(math::Angle(brain->transform().Rotation(), math::Euler({0, 90, 0})), 0.01f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 200.0f);
}

// The same blend in every update timing: at a frame of one physics step they keep time alike.
class BlendTimingTest : public VcamFixture, public ::testing::WithParamInterface<BrainUpdateMethod> {};

TEST_P(BlendTimingTest, EaseInOutIsHalfWayAtHalfTimeAndOnTheTargetAtTheEnd) {
    brain->m_UpdateMethod = GetParam();
    // Blends have their own timing, paired here with that of the cameras. SmartUpdate runs its
    // blends in LateUpdate.
    brain->m_BlendUpdateMethod = GetParam() == BrainUpdateMethod::FixedUpdate ? BrainBlendUpdateMethod::FixedUpdate
                                                                               : BrainBlendUpdateMethod::LateUpdate;
    brain->m_DefaultBlend = CameraBlendDefinition::EaseInOut(2.0f);
    AddCamera("A", {0, 0, 0}, 10, 40.0f);
    VirtualCamera& b = AddCamera("B", {10, 0, 0}, 5, 60.0f);
    Steps(1);
    ASSERT_FLOAT_EQ(Shown().x, 0.0f);

    b.Priority = 20;
    Steps(1);  // the switch: the blend starts from A's view
    EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
    ASSERT_TRUE(brain->IsBlending());
    // The blend is active but its elapsed time is still zero, so A's position is shown.
    EXPECT_NEAR(Shown().x, 0.0f, 1e-4f);
    Steps(25);  // 0.5 s: eased, well short of a quarter
    // A quarter of the time: 3 * 0.25² - 2 * 0.25³ = 0.15625 of the way.
    EXPECT_NEAR(Shown().x, 10.0f * 0.15625f, 1e-3f);
    Steps(25);  // 1 s
    EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);
    // The lens is blended with the same weight: half way between 40 and 60 degrees.
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-3f);
    EXPECT_NEAR(brain->ActiveBlend()->elapsed, 1.0f, 1e-4f);
    Steps(50);  // 2 s
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(Shown().x, 10.0f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Timings, BlendTimingTest,
                         ::testing::Values(BrainUpdateMethod::FixedUpdate, BrainUpdateMethod::LateUpdate,
                                           BrainUpdateMethod::SmartUpdate));

TEST_F(CameraBrainTest, ACutOrAnEmptyBlendSwitchesAtOnce) {
    // Three ways to have no blend: a cut, a cut that still carries a time of 3 seconds, where the
    // style wins, and an ease of zero length.
    const CameraBlendDefinition cases[] = {CameraBlendDefinition::Cut(), {CameraBlendStyle::Cut, 3.0f, {}},
                                           CameraBlendDefinition::EaseInOut(0.0f)};
    VirtualCamera& a = AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = AddCamera("B", {10, 0, 0}, 5);
    Steps(1);
    for (const CameraBlendDefinition& blend : cases) {
        brain->m_DefaultBlend = blend;
        // Swapping makes the other camera the winner in each round: B, then A, then B again.
        std::swap(a.Priority, b.Priority);
        Steps(1);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_FLOAT_EQ(Shown().x, brain->ActiveVirtualCamera() == &b ? 10.0f : 0.0f);
    }
}

TEST_F(CameraBrainTest, TheBlendInForceAtTheSwitchIsTheOneUsed) {
    // A default blend written after raising a camera but before the brain's update still applies.
    VirtualCamera& b = AddCamera("B", {10, 0, 0}, 5);
    // A is added second but leads by priority, 10 against 5, so the test starts from A's view at
    // 0.
    AddCamera("A", {0, 0, 0}, 10);
    Steps(1);
    b.Priority = 20;
    brain->m_DefaultBlend = CameraBlendDefinition::Linear(1.0f);
    Steps(1);
    brain->m_DefaultBlend = CameraBlendDefinition::Cut();  // changing it mid-blend changes nothing
    // 25 frames are half of the one second blend that was picked at the switch; the later cut
    // would have shown 10.
    Steps(25);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);
}

TEST_F(CameraBrainTest, ASwitchMidBlendStartsANewBlendFromTheViewOfThatMoment) {
    brain->m_DefaultBlend = CameraBlendDefinition::Linear(2.0f);
    AddCamera("A", {0, 0, 0}, 10);
    VirtualCamera& b = AddCamera("B", {10, 0, 0}, 5);
    VirtualCamera& c = AddCamera("C", {0, 20, 0}, 5);
    Steps(1);
    b.Priority = 20;
    // One step for the switch and 50 for the first of the blend's two seconds.
    Steps(51);  // 1 s into A -> B: half-way
    ASSERT_NEAR(Shown().x, 5.0f, 1e-3f);

    // Outranks B while the blend from A to B is still running.
    c.Priority = 30;
    Steps(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), &c);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);  // no jump
    EXPECT_NEAR(Shown().y, 0.0f, 1e-3f);
    Steps(50);
    // Half way from the frozen view (5, 0) to C at (0, 20). Had the start gone on moving towards
    // B, x would be higher.
    EXPECT_NEAR(Shown().x, 2.5f, 1e-3f);
    EXPECT_NEAR(Shown().y, 10.0f, 1e-3f);
    Steps(50);  // the new blend takes its full time
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(Shown().y, 20.0f);
}

TEST_F(CameraBrainTest, LoweringAShotBlendsBackFromItsLastView) {
    // A focus shot: raised by activating its object, lowered by deactivating it.
    brain->m_DefaultBlend = CameraBlendDefinition::EaseInOut(2.0f);
    AddCamera("Rig", {0, 0, 0}, 10);
    VirtualCamera& shot = AddCamera("Shot", {10, 0, 0}, 11);
    // Switched off before the first step, so the test opens on the rig and not on the shot.
    shot.gameObject().SetActive(false);
    Steps(1);
    shot.gameObject().SetActive(true);
    // One step for the switch and 100 for the two seconds, so the blend is over and the shot is
    // shown exactly.
    Steps(101);
    ASSERT_FLOAT_EQ(Shown().x, 10.0f);

    shot.gameObject().SetActive(false);
    shot.Priority = 0;
    Steps(1);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 10.0f, 1e-4f);
    shot.transform().SetPosition({50, 0, 0});  // an inactive camera no longer counts
    Steps(50);
    // Half way from the remembered 10 to 0. Following the moved object would give 25.
    EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);
    Steps(50);
    EXPECT_FLOAT_EQ(Shown().x, 0.0f);
}

TEST_F(CameraBrainTest, FixedTimingStandsStillWhenTimeDoes) {
    brain->m_UpdateMethod = BrainUpdateMethod::FixedUpdate;
    brain->m_DefaultBlend = CameraBlendDefinition::Cut();
    AddCamera("A", {1, 0, 0}, 10);
    VirtualCamera& b = AddCamera("B", {2, 0, 0}, 5);
    Steps(1);
    ASSERT_FLOAT_EQ(Shown().x, 1.0f);
    world.time.timeScale = 0.0f;
    b.Priority = 20;
    // With time stopped there are no physics steps, so in this timing the brain is not updated and
    // even a cut has to wait.
    Steps(5);
    EXPECT_FLOAT_EQ(Shown().x, 1.0f);
    world.time.timeScale = 1.0f;
    Steps(1);
    EXPECT_FLOAT_EQ(Shown().x, 2.0f);
}

TEST_F(CameraBrainTest, SmartTimingStepsCamerasOnPhysicsBodiesWithThePhysics) {
    brain->m_UpdateMethod = BrainUpdateMethod::SmartUpdate;
    Transform& body = AddTarget("Body", {0, 0, 0});
    // Kinematic, so the physics does not move the body itself and its position is the one set
    // below.
    body.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    Transform& walker = AddTarget("Walker", {0, 0, 0});
    VirtualCamera& onBody = AddCamera("On Body", {}, 10);
    VirtualCamera& onWalker = AddCamera("On Walker", {}, 5);
    for (VirtualCamera* vcam : {&onBody, &onWalker}) {
        vcam->Follow = vcam == &onBody ? &body : &walker;
        vcam->m_Body.m_BindingMode = CameraBindingMode::WorldSpace;
        // No offset and no damping: a camera stands exactly on its target after each update, so
        // its position tells which update it last saw.
        vcam->m_Body.m_FollowOffset = {0, 0, 0};
        vcam->m_Body.m_Damping = glm::vec3(0.0f);
    }
    Steps(1);
    // Half-step frames: the physics steps every other frame, the frame's own update every frame.
    for (int frame = 1; frame <= 4; ++frame) {
        // On odd frames the physics does not step, so the camera on the body stays at the previous
        // even position: 0, 2, 2, 4 for frames 1 to 4. The other camera reads 1, 2, 3, 4, though
        // it is only on standby.
        body.SetPosition({float(frame), 0, 0});
        walker.SetPosition({float(frame), 0, 0});
        world.Step(kFrame / 2);
        EXPECT_FLOAT_EQ(onWalker.State().position.x, float(frame));
        EXPECT_FLOAT_EQ(onBody.State().position.x, float(frame % 2 == 0 ? frame : frame - 1)) << frame;
        // The brain shows the camera on the body, so the real camera moves in the same steps as
        // the physics.
        EXPECT_FLOAT_EQ(Shown().x, onBody.State().position.x);
    }
}

TEST(CameraBlendDefinitionTest, WeightsOverTheBlend) {
    // Key times are fractions of the blend, not seconds: in a blend of 2 seconds the key at 0.5 is
    // reached after 1 second and the weight then holds at 1.
    const std::vector<CurveKey> hold{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
    struct Case {
        CameraBlendDefinition blend;
        float elapsed;
        float weight;
    } cases[] = {
        {CameraBlendDefinition::Cut(), 0.0f, 1.0f},
        {CameraBlendDefinition::EaseInOut(2.0f), 0.0f, 0.0f},
        {CameraBlendDefinition::EaseInOut(2.0f), 1.0f, 0.5f},
        {CameraBlendDefinition::EaseInOut(2.0f), 3.0f, 1.0f},
        {CameraBlendDefinition::Linear(2.0f), 0.5f, 0.25f},
        {{CameraBlendStyle::Custom, 2.0f, hold}, 1.0f, 1.0f},
        {{CameraBlendStyle::Custom, 2.0f, hold}, 0.5f, 0.5f},  // flat tangents: symmetric about the middle
        {{CameraBlendStyle::Custom, 2.0f, {}}, 0.5f, 0.25f},   // no keys: linear
        {{CameraBlendStyle::Custom, 1.0f, {{0.0f, 0.0f}, {1.0f, 3.0f}}}, 0.9f, 1.0f},  // kept within 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.blend.WeightAt(c.elapsed), c.weight, 1e-5f)
            << static_cast<int>(c.blend.style) << " at " << c.elapsed;
}

}  // namespace
}  // namespace spn::vcam_test
