/*
 * Checks how several trigger zones share one hidden action button. Entering a zone calls its
 * AssignEvents, which shows the button and ties the next click to that zone's OnButtonClick; a
 * click or leaving the zone undoes this. The zone that bound the button last holds it, and an
 * earlier holder must not clear that binding. The fixture moves a player box between zones and
 * counts the clicks that arrive at each.
 */
#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "game/tasks/ButtonEventsAssign.hpp"
#include "game/tasks/ButtonInvoker.hpp"
#include "game/tasks/ConditionalTriggerEvents.hpp"
#include "game/tasks/TriggerEvents.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

// The HUD's shared action button (hidden) and zones that bind it as the player walks in:
// each zone's enter event calls its own AssignEvents, as a scene wires it.
class ContextButtonTest : public ::testing::Test {
protected:
    struct Zone {
        ButtonEventsAssign* assign = nullptr;
        EventCount clicks;
    };

    ContextButtonTest() {
        GameObject& buttonObject = world.CreateObject("Action");
        button = &buttonObject.AddComponent<Button>();
        buttonObject.SetActive(false);
        player = &spn::test::AddBox(world, "Player", glm::vec3(0, 0, -10), glm::vec3(0.5f)).gameObject();
        player->tag = "Player";
    }

    // Builds a trigger box centred on z and wires its enter event to its own binder by operation
    // name. The box is 2 across, so a zone at 0 reaches from -1 to 1.
    Zone& AddZone(const std::string& name, float z) {
        BoxCollider& box = spn::test::AddBox(world, name, glm::vec3(0, 0, z), glm::vec3(2.0f));
        box.isTrigger = true;
        TriggerEvents& trigger = box.gameObject().AddComponent<TriggerEvents>();
        Zone& zone = zones.emplace_back();
        zone.assign = &box.gameObject().AddComponent<ButtonEventsAssign>();
        zone.assign->Button = button;
        trigger.OnTriggerEnterEvent.AddPersistentListener(Ref<Object>(zone.assign), "AssignEvents");
        zone.clicks.Listen(zone.assign->OnButtonClick);
        return zone;
    }
    // The player jumps straight to the spot and one step follows, so zones passed over on the way
    // don't notice.
    void WalkTo(float z) {
        player->transform().SetPosition({0, 0, z});
        world.Step(kFrame);
    }
    bool Shown() const { return button->gameObject().activeSelf(); }
    // Invokes the event directly, even when the button is hidden, which lets the tests show that a
    // cleared binding no longer answers.
    void Click() { button->onClick.Invoke(); }

    World world;
    Button* button = nullptr;
    GameObject* player = nullptr;
    std::deque<Zone> zones;  // a zone's counter stays where its listener points
};

TEST_F(ContextButtonTest, ABindingIsGoodForOneClickAndLeavingTheZoneClearsIt) {
    Zone& bench = AddZone("Bench", 0.0f);
    // A handler set up in the scene stays through every binding.
    ConditionalTriggerEvents& clickSound = world.CreateObject("Click Sound").AddComponent<ConditionalTriggerEvents>();
    EventCount wired;
    wired.Listen(clickSound.OnTriggerEvent);
    button->onClick.AddPersistentListener(Ref<Object>(&clickSound), "OnEvent");
    WalkTo(0.0f);
    EXPECT_TRUE(Shown());
    Click();
    EXPECT_EQ(bench.clicks.calls, 1);
    EXPECT_FALSE(Shown());
    Click();  // the handler removed itself
    EXPECT_EQ(bench.clicks.calls, 1);
    // The scene's own handler ran for both clicks, while the zone's ran once.
    EXPECT_EQ(wired.calls, 2);

    // The player has to leave first, as a new binding comes from entering the zone again.
    WalkTo(-10.0f);
    WalkTo(0.0f);
    EXPECT_TRUE(Shown());
    WalkTo(-10.0f);  // walked off without pressing
    EXPECT_FALSE(Shown());
    Click();
    EXPECT_EQ(bench.clicks.calls, 1);
}

TEST_F(ContextButtonTest, TheButtonFollowsThePlayerFromOneZoneToTheNext) {
    Zone& rack = AddZone("Tyre Rack", 0.0f);
    Zone& drum = AddZone("Oil Drum", 1.5f);  // the two overlap between 0.5 and 1
    // The player is 0.5 across, so at 0 it ends at 0.25, short of the drum's zone, which starts at
    // 0.5.
    WalkTo(0.0f);
    EXPECT_TRUE(rack.assign->HoldsButton());
    WalkTo(0.8f);  // into the drum's zone too: it takes the button
    EXPECT_TRUE(drum.assign->HoldsButton());
    EXPECT_FALSE(rack.assign->HoldsButton());
    // At 1.8 the player starts at 1.55, past the rack's edge at 1 and still inside the drum's
    // zone. The rack's exit runs here without holding the button, so it must leave it alone.
    WalkTo(1.8f);  // out of the rack's zone: the button stays the drum's
    EXPECT_TRUE(Shown());
    Click();
    EXPECT_EQ(rack.clicks.calls, 0);
    EXPECT_EQ(drum.clicks.calls, 1);
    EXPECT_FALSE(Shown());
    WalkTo(5.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(ContextButtonTest, AClickThatBindsTheNextJobLeavesThatBindingInPlace) {
    Zone& first = AddZone("First", 0.0f);
    Zone& second = AddZone("Second", 20.0f);
    // The second zone, at 20, is never walked into: it is bound from inside the first one's click.
    // Clearing up after that click must therefore not remove the binding just made.
    first.assign->OnButtonClick.AddPersistentListener(Ref<Object>(second.assign), "AssignEvents");
    ConditionalTriggerEvents& extra = world.CreateObject("Extra").AddComponent<ConditionalTriggerEvents>();
    EventCount extras;
    extras.Listen(extra.OnTriggerEvent);
    // The extra event runs along with this zone's click until RemoveConditionalEvent takes it
    // away.
    first.assign->AddConditionalEvent(&extra);
    WalkTo(0.0f);
    Click();
    EXPECT_EQ(extras.calls, 1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(second.assign->HoldsButton());
    first.assign->RemoveConditionalEvent();
    Click();
    EXPECT_EQ(second.clicks.calls, 1);
    EXPECT_EQ(extras.calls, 1);
    EXPECT_FALSE(Shown());
}

TEST_F(ContextButtonTest, AnInvokerRunsTheButtonsHandlersAsAClickWould) {
    Zone& bench = AddZone("Bench", 0.0f);
    ButtonInvoker& invoker = world.CreateObject("Keyboard").AddComponent<ButtonInvoker>();
    invoker.Button = button;
    WalkTo(0.0f);
    invoker.OnClickInvokeButtton();
    EXPECT_EQ(bench.clicks.calls, 1);
    EXPECT_FALSE(Shown());

    ButtonInvoker& unset = world.CreateObject("Unset").AddComponent<ButtonInvoker>();
    unset.OnClickInvokeButtton();  // no button: nothing
    ButtonEventsAssign& orphan = world.CreateObject("Orphan").AddComponent<ButtonEventsAssign>();
    // With no button set, binding and releasing both do nothing, and the zone doesn't count as
    // holding one.
    orphan.AssignEvents();
    orphan.Release();
    EXPECT_FALSE(orphan.HoldsButton());
}

}  // namespace
}  // namespace spn::game::test
