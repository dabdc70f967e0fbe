/*
 * Checks a pointer that sweeps back and forth between two world objects as a camera sees them.
 * Build places the camera, both targets and the pointer, RunTo steps the world, and the sweep test
 * compares the pointer's own position with the targets' screen points, so that position is in
 * screen units.
 */
#include "game/camera/Follow_Target1.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::game::test {
namespace {

constexpr float kFrame = 0.02f;
using math::test::VecNear;

class Follow_Target1Test : public ::testing::Test {
protected:
    void Build(bool multipleTarget) {
        GameObject& camObject = world.CreateObject("Main Camera");
        camObject.tag = "MainCamera";
        camObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
        cam = &camObject.AddComponent<Camera>();
        a = &world.CreateObject("Handle").transform();
        a->SetPosition({-2.0f, 0.0f, 0.0f});
        b = &world.CreateObject("Hinge").transform();
        b->SetPosition({2.0f, 1.0f, 0.0f});
        pointer = &world.CreateObject("Pointer").AddComponent<Follow_Target1>();
        pointer->Lerp_Speed = 1.0f;
        pointer->AssignTarget_1(a);
        pointer->AssignTarget_2(b);
        // This offset lowers the second target from (2, 1, 0) to (2, 0, 0), the point the sweep
        // test projects as its far end.
        pointer->offset_t2 = {0.0f, -1.0f, 0.0f};
        pointer->multipleTarget = multipleTarget;
        pointer->transform().SetPosition({5.0f, 5.0f, 0.0f});
    }
    // Takes a point in world time, not a length. The small slack keeps rounding from adding a
    // frame.
    void RunTo(double seconds) {
        while (world.time.time + 1e-6 < seconds) world.Step(kFrame);
    }

    World world;
    Camera* cam = nullptr;
    Transform* a = nullptr;
    Transform* b = nullptr;
    Follow_Target1* pointer = nullptr;
};

TEST_F(Follow_Target1Test, ThePointerSweepsBetweenTheTwoScreenPointsAndBack) {
    Build(true);
    world.Step(kFrame);
    EXPECT_EQ(pointer->Main_Cam.Get(), cam);
    const glm::vec3 first = cam->WorldToScreenPoint({-2.0f, 0.0f, 0.0f});
    const glm::vec3 second = cam->WorldToScreenPoint({2.0f, 0.0f, 0.0f});
    RunTo(5.0);
    EXPECT_NEAR(pointer->p, 0.5f, 1e-3f);
    RunTo(10.0);
    EXPECT_TRUE(VecNear(pointer->transform().Position(), second, 0.1f));
    RunTo(20.0);
    EXPECT_TRUE(VecNear(pointer->transform().Position(), first, 0.1f));

    // Paused, the sweep holds still.
    world.time.timeScale = 0.0f;
    const float p = pointer->p;
    // A fixed count of frames, since RunTo waits for world time to advance.
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_FLOAT_EQ(pointer->p, p);
}

TEST_F(Follow_Target1Test, WithoutMultipleTargetsNothingMoves) {
    Build(false);
    pointer->AssignTarget(a);
    EXPECT_EQ(pointer->Target.Get(), a);
    RunTo(3.0);
    EXPECT_EQ(pointer->transform().Position(), glm::vec3(5.0f, 5.0f, 0.0f));
    // A lost target stops the sweep where it is.
    world.Destroy(b->gameObject());
    // Removes the second target before the sweep is switched on; the first still exists, so one
    // lost target is enough.
    world.DestroyPendingNow();
    pointer->multipleTarget = true;
    RunTo(4.0);
    EXPECT_EQ(pointer->transform().Position(), glm::vec3(5.0f, 5.0f, 0.0f));
}

}  // namespace
}  // namespace spn::game::test
