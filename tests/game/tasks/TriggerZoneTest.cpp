/*
 * Checks what trigger zones do when a tagged visitor enters and leaves: fire events, turn
 * onlookers, or carry the visitor along as a child. The fixture keeps one visitor box in a World;
 * a test builds its zones, puts the visitor somewhere and steps the world, because entries and
 * exits are noticed during a step. The event counts or transforms are then compared with what that
 * step should have caused. A zone needs its component, tags and listeners in place before the
 * visitor is moved into it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/math/Rotations.hpp"
#include "game/tasks/ConditionalTriggerEvents.hpp"
#include "game/tasks/LookAtTrigger.hpp"
#include "game/tasks/MakeChildEvent.hpp"
#include "game/tasks/TriggerEvents.hpp"
#include "tests/engine/math/MathExpect.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

using math::test::VecNear;

// Zones 2 m wide and a visitor, a small box moved by hand, that starts well away from them.
class TriggerZoneTest : public ::testing::Test {
protected:
    // The tag is one the default list holds, so a zone whose tags are left alone answers this
    // visitor.
    TriggerZoneTest() {
        visitor = &spn::test::AddBox(world, "Visitor", glm::vec3(0, 0, -10), glm::vec3(0.5f));
        visitor->gameObject().tag = "Player";
    }

    // The zone reaches 1 m from its centre and the visitor 0.25 m, so an unturned zone is touched
    // while the centres are less than 1.25 m apart on every axis.
    GameObject& AddZone(const std::string& name, glm::vec3 position) {
        BoxCollider& zone = spn::test::AddBox(world, name, position, glm::vec3(2.0f));
        zone.isTrigger = true;
        return zone.gameObject();
    }
    // The position is in world space, so the same coordinates hold while a carrier zone is the
    // visitor's parent.
    void MoveVisitorTo(glm::vec3 position) {
        visitor->transform().SetPosition(position);
        world.Step(kFrame);
    }

    World world;
    BoxCollider* visitor = nullptr;
};

TEST_F(TriggerZoneTest, AZoneAnswersTheTagsOnItsListOncePerEntry) {
    struct Case {
        std::vector<std::string> tags;
        const char* visitorTag;
        int fires;
    };
    // An entry fires once per matching list item, not once per visit: "Player" listed twice gives
    // 2, and an empty list matches nothing.
    const Case cases[] = {
        {DefaultTriggerTags(), "Player", 1},
        {DefaultTriggerTags(), "Untagged", 0},
        {{"Player", "Player"}, "Player", 2},
        {{"Customer", "Player"}, "Customer", 1},
        {{}, "Player", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visitorTag);
        GameObject& zoneObject = AddZone("Zone", glm::vec3(0, 0, 0));
        TriggerEvents& zone = zoneObject.AddComponent<TriggerEvents>();
        zone.TriggerTags = c.tags;
        // One conditional event hangs on both entering and leaving, so a round trip runs it twice
        // per match: with 2 matches it stands at 2 inside the zone and at 4 after leaving.
        ConditionalTriggerEvents& extra = world.CreateObject("Extra").AddComponent<ConditionalTriggerEvents>();
        zone.AddOnEnterConditionalEvent(&extra);
        zone.AddOnExitConditionalEvent(&extra);
        EventCount enters, exits, extras;
        enters.Listen(zone.OnTriggerEnterEvent);
        exits.Listen(zone.OnTriggerExitEvent);
        extras.Listen(extra.OnTriggerEvent);
        visitor->gameObject().tag = c.visitorTag;

        MoveVisitorTo({0, 0, 0.5f});
        EXPECT_EQ(enters.calls, c.fires);
        EXPECT_EQ(exits.calls, 0);
        EXPECT_EQ(extras.calls, c.fires);
        MoveVisitorTo({0, 0, -10});
        EXPECT_EQ(exits.calls, c.fires);
        EXPECT_EQ(extras.calls, 2 * c.fires);

        // Detached, the conditional events no longer run.
        zone.RemoveOnEnterConditionalEvent();
        zone.RemoveOnExitConditionalEvent();
        MoveVisitorTo({0, 0, 0.5f});
        MoveVisitorTo({0, 0, -10});
        EXPECT_EQ(enters.calls, 2 * c.fires);
        EXPECT_EQ(extras.calls, 2 * c.fires);
        // Each case puts its zone on the same spot, so the old one must be gone before the next is
        // built, or both would answer the visitor.
        world.Destroy(zoneObject);
        world.Destroy(extra.gameObject());
        world.Step(kFrame);
    }
}

// The visitor stays in place and only its presence changes. Switching off the object, disabling
// the collider and destroying the object each count as an exit, and the two returns as new
// entries, which makes 3 of each.
TEST_F(TriggerZoneTest, AVisitorSwitchedOffOrDestroyedInsideLeavesTheZone) {
    TriggerEvents& zone = AddZone("Zone", glm::vec3(0, 0, 0)).AddComponent<TriggerEvents>();
    EventCount enters, exits;
    enters.Listen(zone.OnTriggerEnterEvent);
    exits.Listen(zone.OnTriggerExitEvent);
    MoveVisitorTo({0, 0, 0});

    visitor->gameObject().SetActive(false);
    world.Step(kFrame);
    EXPECT_EQ(exits.calls, 1);
    visitor->gameObject().SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(enters.calls, 2);
    visitor->SetEnabled(false);
    world.Step(kFrame);
    EXPECT_EQ(exits.calls, 2);
    visitor->SetEnabled(true);
    world.Step(kFrame);
    world.Destroy(visitor->gameObject());
    world.Step(kFrame);
    EXPECT_EQ(enters.calls, 3);
    EXPECT_EQ(exits.calls, 3);
}

TEST_F(TriggerZoneTest, LookersTurnToFaceTheVisitorFromTheZonesPositionAboutTheVerticalOnly) {
    GameObject& zoneObject = AddZone("Counter", glm::vec3(0, 0, 0));
    zoneObject.transform().SetRotation(math::Euler({0, 30, 0}));
    LookAtTrigger& zone = zoneObject.AddComponent<LookAtTrigger>();
    Transform& customer = world.CreateObject("Customer").transform();
    customer.SetPositionAndRotation({5, 0, 5}, math::Euler({10, 200, 0}));
    Transform& clerk = world.CreateObject("Clerk").transform();
    zone.Looker = {Ref<Transform>(&customer), Ref<Transform>(&clerk)};
    glm::quat seenAtEnter(0, 0, 0, 0);
    zone.OnTriggerEnterEvent.AddListener([&] { seenAtEnter = customer.Rotation(); });
    EventCount exits;
    exits.Listen(zone.OnTriggerExitEvent);

    // The heading is taken from the zone's position, not from each looker's own, so the two
    // lookers end up parallel although they stand apart. The height of 0.9 adds no pitch, and the
    // customer's earlier 10 degrees of pitch is gone.
    MoveVisitorTo({0.8f, 0.9f, 0.8f});  // up and to the front right: a heading of 45 degrees
    const glm::quat facing = math::Euler({0, 45, 0});
    EXPECT_LT(math::Angle(customer.Rotation(), facing), 0.01f);
    EXPECT_LT(math::Angle(clerk.Rotation(), facing), 0.01f);
    EXPECT_LT(math::Angle(seenAtEnter, facing), 0.01f);  // turned before the event
    MoveVisitorTo({0, 0, -10});
    EXPECT_EQ(exits.calls, 1);
    EXPECT_LT(math::Angle(customer.Rotation(), facing), 0.01f);  // leaving turns no one

    // A short step turns them only part of the way from the zone's own heading.
    world.time.fixedDeltaTime = 0.005f;
    // The turn starts at the zone's heading of 30 and aims at 45. A step of 0.005 s covers half of
    // those 15 degrees, which leaves the lookers at 37.5.
    MoveVisitorTo({0.8f, 0.0f, 0.8f});
    EXPECT_NEAR(math::Angle(customer.Rotation(), math::Euler({0, 30, 0})), 7.5f, 0.1f);
}

TEST_F(TriggerZoneTest, ACarrierZoneTakesTheVisitorAlongAndLetsItGoWhereItStands) {
    GameObject& lift = AddZone("Lift", glm::vec3(0, 0, 0));
    lift.AddComponent<MakeChildEvent>();
    Transform& carried = visitor->transform();
    MoveVisitorTo({0.5f, 0, 0});
    EXPECT_EQ(carried.parent(), &lift.transform());
    EXPECT_TRUE(VecNear(carried.Position(), glm::vec3(0.5f, 0, 0), 1e-5f));

    lift.transform().SetPosition({0, 2, 0});
    world.Step(kFrame);
    EXPECT_TRUE(VecNear(carried.Position(), glm::vec3(0.5f, 2, 0), 1e-5f));
    MoveVisitorTo({0.5f, 2, 6});
    EXPECT_EQ(carried.parent(), nullptr);
    EXPECT_TRUE(VecNear(carried.Position(), glm::vec3(0.5f, 2, 6), 1e-5f));

    // Stepping from one carrier onto the next: leaving the first keeps it on the second.
    GameObject& ramp = AddZone("Ramp", glm::vec3(0, 2, 1.5f));
    ramp.AddComponent<MakeChildEvent>();
    // With the lift at z 0 and the ramp at z 1.5, z 0 touches the lift alone, 0.9 touches both,
    // and 2.2 is 0.7 from the ramp but out of the lift's reach. The newest carrier becomes the
    // parent, and an exit may clear the parent only if it is still the zone being left.
    MoveVisitorTo({0, 2, 0});
    EXPECT_EQ(carried.parent(), &lift.transform());
    MoveVisitorTo({0, 2, 0.9f});  // in both
    EXPECT_EQ(carried.parent(), &ramp.transform());
    MoveVisitorTo({0, 2, 2.2f});  // off the lift, still on the ramp
    EXPECT_EQ(carried.parent(), &ramp.transform());
}

}  // namespace
}  // namespace spn::game::test
