/*
 * Checks a component that casts a ray from a camera each frame and, when the first thing hit is in
 * its list, puts a constant highlight on the listed objects. The fixture sets up the camera, three
 * boxes and the watcher; a test fills the list, steps the world and inspects the boxes'
 * Highlighter and MeshRenderer. Highlights stay once made, so the cases that share one fixture are
 * those that expect none.
 */
#include "game/tasks/RaycastTest.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "packages/highlight/Highlighter.hpp"

namespace spn::game::test {
namespace {

constexpr float kFrame = 0.02f;

// A camera at the origin looking along +Z at a battery 5 units ahead, a tray off to the side
// (listed with the battery) and a wall behind both.
class RaycastTestTest : public ::testing::Test {
protected:
    RaycastTestTest() {
        camera = &world.CreateObject("Camera").AddComponent<Camera>();
        battery = &MakeBox("Battery", {0, 0, 5});
        tray = &MakeBox("Tray", {3, 0, 5});
        wall = &MakeBox("Wall", {0, 0, 9});
        watcher = &world.CreateObject("Watcher").AddComponent<RaycastTest>();
        watcher->cam = camera;
    }
    GameObject& MakeBox(const char* name, glm::vec3 position) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>();
        go.AddComponent<MeshRenderer>();
        return go;
    }
    // Needs both sides to agree: a highlighter that is constantly on and a renderer that shows it.
    // Without a highlighter the answer is false before the renderer is looked up.
    static bool Glows(const GameObject& go) {
        const Highlighter* h = go.GetComponent<Highlighter>();
        return h && h->isConstant() && go.GetComponent<MeshRenderer>()->highlighted;
    }
    // Counts components rather than objects, so a second highlighter on the same box shows up in
    // the total.
    int Highlighters() const {
        int n = 0;
        for (const GameObject* go : {battery, tray, wall}) n += static_cast<int>(go->GetComponents<Highlighter>().size());
        return n;
    }

    World world;
    Camera* camera = nullptr;
    GameObject* battery = nullptr;
    GameObject* tray = nullptr;
    GameObject* wall = nullptr;
    RaycastTest* watcher = nullptr;
};

TEST_F(RaycastTestTest, LookingAtOneListedObjectMarksTheWholeListForGood) {
    watcher->objects = {battery, tray};
    LogCapture log;
    world.Step(kFrame);
    EXPECT_TRUE(Glows(*battery));
    EXPECT_TRUE(Glows(*tray)) << "the whole list, not only the one looked at";
    EXPECT_FALSE(Glows(*wall));
    EXPECT_EQ(log.Count("Battery"), 1u);

    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    EXPECT_EQ(Highlighters(), 2) << "looking on adds no further highlights";
    EXPECT_EQ(log.Count("Battery"), 6u) << "its name, every frame it is looked at";

    // A quarter turn about Y points the camera along +X, past all three boxes.
    camera->transform().SetEulerAngles({0, 90, 0});  // looking away switches nothing off
    world.Step(kFrame);
    EXPECT_TRUE(Glows(*battery) && Glows(*tray));
}

TEST_F(RaycastTestTest, NothingGlowsUnlessTheRayMeetsAListedObjectWithinItsReach) {
    struct Case {
        const char* name;
        std::vector<GameObject*> listed;
        float rayDistance;
        glm::vec3 cameraAt;
    };
    // From the origin the ray runs along x = 0 and y = 0: the battery at 5 hides the wall at 9, a
    // reach of 4 ends before the battery, and the tray at x = 3 is missed. Raised to 5, it passes
    // above the boxes.
    const Case cases[] = {
        {"an empty list", {}, 100.0f, {0, 0, 0}},
        {"the ray meets an unlisted object first", {wall}, 100.0f, {0, 0, 0}},
        {"a listed object beyond the reach", {battery}, 4.0f, {0, 0, 0}},
        {"a listed object beside the ray", {tray}, 100.0f, {0, 0, 0}},
        {"nothing ahead", {battery, tray}, 100.0f, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watcher->objects.assign(c.listed.begin(), c.listed.end());
        watcher->rayDistance = c.rayDistance;
        camera->transform().SetPosition(c.cameraAt);
        world.Step(kFrame);
        EXPECT_EQ(Highlighters(), 0);
    }
    watcher->cam = nullptr;  // without a camera it does nothing
    // The reach is still 100 from the last case and the battery is straight ahead again, so the
    // missing camera alone accounts for the zero.
    watcher->objects = {battery};
    camera->transform().SetPosition({0, 0, 0});
    world.Step(kFrame);
    EXPECT_EQ(Highlighters(), 0);
}

TEST_F(RaycastTestTest, AListedObjectThatAlreadyHasAHighlightKeepsItAndItsColour) {
    // Added before the first step, in its own green, so the watcher finds it there and has to
    // switch it on instead of adding another.
    Highlighter& own = tray->AddComponent<Highlighter>();
    own.color = {0, 1, 0, 1};
    watcher->objects = {battery, tray, nullptr};  // a missing entry is passed over
    world.Step(kFrame);
    EXPECT_EQ(tray->GetComponents<Highlighter>().size(), 1u);
    EXPECT_TRUE(own.isConstant());
    EXPECT_EQ(tray->GetComponent<MeshRenderer>()->highlightColor, glm::vec4(0, 1, 0, 1));
}

}  // namespace
}  // namespace spn::game::test
