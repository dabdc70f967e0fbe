/*
 * Checks two ways of making one object the child of another. ParentAssignment is called directly
 * and must keep the part's world position, rotation and scale; a MakeChildEvent zone does it when
 * a collider with a listed tag enters its trigger, and undoes it on leaving. The zone test moves
 * boxes and then steps the world, since entering and leaving are noticed during the step.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/tasks/AssignToParent.hpp"
#include "game/tasks/MakeChildEvent.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn::game::test {
namespace {

using math::test::SameRotation;
using math::test::VecNear;

constexpr float kFrame = 0.02f;

// A cube one unit wide, so two unrotated ones overlap when their centres are less than 1 apart on
// each axis: a part at height 3 is clear of a zone at 0, at 0.4 it is inside.
GameObject& MakeBox(World& world, const std::string& name, glm::vec3 position, bool trigger = false) {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition(position);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.size = glm::vec3(1.0f);
    box.isTrigger = trigger;
    return go;
}

TEST(PlacementTest, ParentAssignmentKeepsTheWorldPoseAndThenMovesWithTheParent) {
    World world;
    GameObject& car = world.CreateObject("Car");
    car.transform().SetPosition({2, 0, 1});
    car.transform().SetEulerAngles({0, 30, 0});
    // A turned and doubled parent makes the test strict: to keep its world scale of 1 the part
    // needs a local scale of 0.5, and its local position and rotation must change too.
    car.transform().SetLocalScale({2, 2, 2});
    GameObject& part = world.CreateObject("Battery");
    part.transform().SetPosition({1, 1, 1});
    part.transform().SetEulerAngles({10, 0, 0});
    AssignToParent& assign = part.AddComponent<AssignToParent>();
    const glm::quat rotation = part.transform().Rotation();

    assign.ParentAssignment(&car.transform());
    ASSERT_EQ(part.transform().parent(), &car.transform());
    EXPECT_TRUE(VecNear(part.transform().Position(), {1, 1, 1}, 1e-5f));
    EXPECT_TRUE(SameRotation(part.transform().Rotation(), rotation));
    EXPECT_TRUE(VecNear(part.transform().LossyScale(), {1, 1, 1}, 1e-5f));

    car.transform().SetPosition({3, 0, 1});  // the parent moves on: the part rides along
    EXPECT_TRUE(VecNear(part.transform().Position(), {2, 1, 1}, 1e-5f));

    // A missing parent, or one of its own children, changes nothing.
    GameObject& child = world.CreateObject("Terminal", &part.transform());
    assign.ParentAssignment(nullptr);
    // Taking its own child as parent would close a loop in the hierarchy.
    assign.ParentAssignment(&child.transform());
    EXPECT_EQ(part.transform().parent(), &car.transform());
}

TEST(PlacementTest, AZoneCarriesWhatEntersWithATagOfItsListAndLetsItGoOnLeaving) {
    struct Case {
        const char* name;
        std::vector<std::string> tags;
        const char* partTag;
        int enters;  // events fired, and whether it was carried
    };
    // One event fires for each matching list entry, so "Part" listed twice gives two on entering
    // and two on leaving, though the part has one parent.
    const Case cases[] = {
        {"the default tag", {"Player"}, "Player", 1},
        {"a tag it does not list", {"Player"}, "Untagged", 0},
        {"one of two tags", {"Tool", "Part"}, "Part", 1},
        {"a tag listed twice", {"Part", "Part"}, "Part", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& zone = MakeBox(world, "Zone", {0, 0, 5}, true);
        MakeChildEvent& carrier = zone.AddComponent<MakeChildEvent>();
        carrier.TriggerTags = c.tags;
        int enters = 0, exits = 0;
        carrier.OnTriggerEnterEvent.AddListener([&] { ++enters; });
        carrier.OnTriggerExitEvent.AddListener([&] { ++exits; });
        GameObject& part = MakeBox(world, "Part", {0, 3, 5});
        part.tag = c.partTag;
        // A first step with the boxes apart, so the move that follows is seen as an entry.
        world.Step(kFrame);

        part.transform().SetPosition({0, 0.4f, 5});
        world.Step(kFrame);
        EXPECT_EQ(enters, c.enters);
        EXPECT_EQ(part.transform().parent() == &zone.transform(), c.enters > 0);
        EXPECT_TRUE(VecNear(part.transform().Position(), {0, 0.4f, 5}, 1e-5f)) << "where it was when it came in";
        if (c.enters == 0) continue;

        zone.transform().SetPosition({1, 0, 5});  // the zone moves and carries it
        world.Step(kFrame);
        EXPECT_TRUE(VecNear(part.transform().Position(), {1, 0.4f, 5}, 1e-5f));
        EXPECT_EQ(exits, 0);

        part.transform().SetPosition({1, 4, 5});
        world.Step(kFrame);
        EXPECT_EQ(exits, c.enters);
        EXPECT_EQ(part.transform().parent(), nullptr) << "back at the scene root";
        EXPECT_TRUE(VecNear(part.transform().Position(), {1, 4, 5}, 1e-5f));
    }
}

}  // namespace
}  // namespace spn::game::test
