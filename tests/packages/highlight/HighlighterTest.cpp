/*
 * Switches a Highlighter on a small object tree and reads the result from the mesh renderers,
 * which carry the outline flag and colour. The component keeps two switches, a plain one and a
 * constant one, and glows while either is on and it is enabled on an active object. A switch
 * reaches the existing renderers at once, while renderers added later are picked up in a step.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/reflect/TypeInfo.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "packages/highlight/Highlighter.hpp"

namespace spn {
namespace {

const glm::vec4 kMagenta{1, 0, 1, 1};

// A door with a handle below it, and a wheel beside it that must never glow with the door.
struct Garage {
    // Members are initialised in the order they are declared: the world first, then the door,
    // which must exist before the handle can be placed under it.
    World world;
    GameObject& door = world.CreateObject("Door");
    GameObject& handle = world.CreateObject("Handle", &door.transform());
    GameObject& wheel = world.CreateObject("Wheel");
    MeshRenderer& doorRenderer = door.AddComponent<MeshRenderer>();
    MeshRenderer& handleRenderer = handle.AddComponent<MeshRenderer>();
    MeshRenderer& wheelRenderer = wheel.AddComponent<MeshRenderer>();

    // What the renderer would draw: whether door and handle are outlined (they must agree).
    bool DoorGlows() {
        EXPECT_EQ(doorRenderer.highlighted, handleRenderer.highlighted);
        EXPECT_FALSE(wheelRenderer.highlighted);
        return doorRenderer.highlighted;
    }
};

TEST(Highlighter, SwitchesTheOutlineOfItsObjectAndEverythingBelowIt) {
    Garage g;
    auto& light = g.door.AddComponent<Highlighter>();  // added at run time, as game code does
    EXPECT_FALSE(light.IsHighlighted());
    EXPECT_FALSE(g.DoorGlows());

    struct Step {
        void (*action)(Highlighter&);
        bool glows;
        const char* what;
    };
    // The steps act on one component, so each builds on the state left by those before it. After
    // "constant on" and "on as well" both switches are set; "constant off" clears one and the glow
    // stays, and only the next "off" ends it. Disabling the component or deactivating its object
    // hides the glow without clearing the switch, so it returns unaided.
    const Step steps[] = {
        {[](Highlighter& h) { h.On(); }, true, "on"},
        {[](Highlighter& h) { h.Off(); }, false, "off"},
        {[](Highlighter& h) { h.ConstantOn(kMagenta); }, true, "constant on"},
        {[](Highlighter& h) { h.Off(); }, true, "off leaves constant highlighting"},
        {[](Highlighter& h) { h.On(); }, true, "on as well"},
        {[](Highlighter& h) { h.ConstantOff(); }, true, "constant off leaves on"},
        {[](Highlighter& h) { h.Off(); }, false, "both off"},
        {[](Highlighter& h) { h.On(); }, true, "on again"},
        {[](Highlighter& h) { h.SetEnabled(false); }, false, "disabled"},
        {[](Highlighter& h) { h.SetEnabled(true); }, true, "enabled again"},
        {[](Highlighter& h) { h.gameObject().SetActive(false); }, false, "object inactive"},
        {[](Highlighter& h) { h.gameObject().SetActive(true); }, true, "object active again"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.action(light);
        EXPECT_EQ(light.IsHighlighted(), step.glows);
        EXPECT_EQ(g.DoorGlows(), step.glows);
        // Checked again after a frame, since the component's own update must not undo what the
        // switch has just set.
        g.world.Step(0.02f);
        EXPECT_EQ(g.DoorGlows(), step.glows);
    }
    // The colour given to ConstantOn is still there after ConstantOff, and the later plain On
    // glows in it too.
    EXPECT_EQ(light.color, kMagenta);
    EXPECT_EQ(g.doorRenderer.highlightColor, kMagenta);
    EXPECT_EQ(g.handleRenderer.highlightColor, kMagenta);
}

TEST(Highlighter, RenderersAddedBelowAGlowingObjectJoinInAndDestroyingItEndsTheGlow) {
    Garage g;
    auto& light = g.door.AddComponent<Highlighter>();
    light.color = kMagenta;
    light.On();
    // Created after On and two levels below the door, so it can only get the outline from an
    // update that walks the whole tree again.
    GameObject& hinge = g.world.CreateObject("Hinge", &g.handle.transform());
    auto& hingeRenderer = hinge.AddComponent<MeshRenderer>();
    g.world.Step(0.02f);
    EXPECT_TRUE(hingeRenderer.highlighted);
    EXPECT_EQ(hingeRenderer.highlightColor, kMagenta);

    // Destroys the component alone. The door and its renderers live on, so their outline has to be
    // taken back.
    g.world.Destroy(light);
    g.world.Step(0.02f);
    EXPECT_FALSE(g.DoorGlows());
    EXPECT_FALSE(hingeRenderer.highlighted);
}

TEST(Highlighter, SceneEventsReachItsSwitchesByName) {
    Garage g;
    auto& light = g.door.AddComponent<Highlighter>();
    const TypeInfo* type = light.Type();
    ASSERT_NE(type, nullptr);
    // The order matters: each "off" follows its own "on", which gives glowing, dark, glowing,
    // dark. ConstantOn is called here without a colour.
    for (const char* name : {"On", "Off", "ConstantOn", "ConstantOff"}) {
        const OperationInfo* op = type->FindOperation(name);
        ASSERT_NE(op, nullptr) << name;
        ASSERT_TRUE(op->Call(light)) << name;
        EXPECT_EQ(light.IsHighlighted(), std::string_view(name) == "On" || std::string_view(name) == "ConstantOn")
            << name;
    }
}

}  // namespace
}  // namespace spn
