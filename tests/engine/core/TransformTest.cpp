/*
 * Checks transform arithmetic and hierarchy order against values worked out by hand. The first two
 * tests place objects with a 90 degree yaw and a scale of 2, so that a wrong order of scale,
 * rotation and translation shows in the result. The other two reorder children and roots, and each
 * check there depends on the moves made before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using math::test::SameRotation;
using math::test::VecNear;

TEST(Transform, ParentingWithAndWithoutKeepingTheWorldPose) {
    World world;
    Transform& parent = world.CreateObject("parent").transform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = world.CreateObject("child").transform();
    child.SetPosition({10, 0, 2});

    ASSERT_TRUE(child.SetParent(&parent, true));
    EXPECT_TRUE(VecNear(child.Position(), {10, 0, 2}, 1e-4f));
    // Check by going back: (-1, 0, 0) scaled by 2 is (-2, 0, 0), yaw 90 turns that to (0, 0, 2),
    // and the parent's position makes it (10, 0, 2).
    EXPECT_TRUE(VecNear(child.LocalPosition(), {-1, 0, 0}, 1e-4f)) << "yaw 90 turns +Z towards +X";

    // With false the local values are kept and the world pose changes: the local (-1, 0, 0)
    // becomes the world position once there is no parent.
    ASSERT_TRUE(child.SetParent(nullptr, false));
    EXPECT_TRUE(VecNear(child.Position(), {-1, 0, 0}, 1e-4f));
    ASSERT_TRUE(child.SetParent(&parent, false));
    EXPECT_TRUE(VecNear(child.Position(), {10, 0, 2}, 1e-4f));

    // The child is already under parent. The refused call returns false and leaves parent a root.
    EXPECT_FALSE(parent.SetParent(&child)) << "a cycle is refused";
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST(Transform, PointsDirectionsAndLookAt) {
    World world;
    Transform& t = world.CreateObject("t").transform();
    t.SetPosition({1, 2, 3});
    t.SetEulerAngles({0, 90, 0});
    t.SetLocalScale({2, 2, 2});
    EXPECT_TRUE(VecNear(t.Forward(), {1, 0, 0}, 1e-5f));
    // Scale, then rotation, then position: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3,
    // 2, 3).
    EXPECT_TRUE(VecNear(t.TransformPoint({0, 0, 1}), {3, 2, 3}, 1e-5f));
    EXPECT_TRUE(VecNear(t.InverseTransformPoint({3, 2, 3}), {0, 0, 1}, 1e-5f));
    EXPECT_TRUE(VecNear(t.TransformDirection({0, 0, 1}), {1, 0, 0}, 1e-5f)) << "directions ignore scale";
    // A vector takes rotation and scale but not position, so its length doubles.
    EXPECT_TRUE(VecNear(t.TransformVector({0, 0, 1}), {2, 0, 0}, 1e-5f));

    t.LookAt(glm::vec3(1, 2, -5));
    EXPECT_TRUE(VecNear(t.Forward(), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(VecNear(t.Up(), {0, 1, 0}, 1e-5f));
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // The quarter turn about the vertical axis takes z to x and x to -z, so (1, 2, 3) goes to (3,
    // 2, -1). The object turns with it, from the 180 degrees LookAt left to 270.
    EXPECT_TRUE(VecNear(t.Position(), {3, 2, -1}, 1e-4f));
    EXPECT_TRUE(SameRotation(t.Rotation(), math::Euler({0, 270, 0}), 1e-2f));
}

TEST(Transform, SiblingOrder) {
    World world;
    Transform& p = world.CreateObject("p").transform();
    Transform& a = world.CreateObject("a", &p).transform();
    Transform& b = world.CreateObject("b", &p).transform();
    Transform& c = world.CreateObject("c", &p).transform();
    c.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &c);
    a.SetAsLastSibling();
    EXPECT_EQ(p.GetChild(2), &a);
    // An index past the end is clamped to the last place: c, b, a becomes c, a, b.
    b.SetSiblingIndex(99);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    EXPECT_EQ(p.GetChild(5), nullptr);
}

// Roots that go leave the others in order, for the sibling calls and the world's lookups alike.
TEST(Transform, RootsKeepTheirOrderAsOthersGo) {
    World world;
    std::vector<GameObject*> roots;
    for (int i = 0; i < 8; ++i) roots.push_back(&world.CreateObject("r" + std::to_string(i)));
    const auto names = [&] {
        std::string out;
        for (const Transform* t : world.Roots()) out += t->gameObject().name + " ";
        return out;
    };
    world.Destroy(*roots[0]);
    world.Destroy(*roots[3]);
    world.Destroy(*roots[5]);
    // Destruction waits for the end of a frame. From here on, entries 0, 3 and 5 of the vector
    // dangle and must not be used.
    world.Step(0.0f);
    EXPECT_EQ(names(), "r1 r2 r4 r6 r7 ");
    // Sibling indices count only the roots still there: r1, r2, then r4 at 2.
    EXPECT_EQ(roots[4]->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(world.Find("r6"), roots[6]);

    roots[2]->transform().SetParent(&roots[7]->transform());  // leaves a hole among the roots
    roots[7]->transform().SetAsFirstSibling();
    roots[1]->transform().SetAsLastSibling();
    world.CreateObject("r8");
    // r2 leaves r1 r4 r6 r7, r7 goes to the front, r1 to the back, and the new r8 joins after it.
    EXPECT_EQ(names(), "r7 r4 r6 r1 r8 ");
    EXPECT_EQ(world.FindByPath("r7/r2"), roots[2]);
    EXPECT_EQ(world.CheckInvariants(), std::vector<std::string>{});
}

}  // namespace
}  // namespace spn
