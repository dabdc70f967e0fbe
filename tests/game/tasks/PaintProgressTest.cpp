/*
 * Compares the painted share of a car body with a required percentage: enough paint completes the
 * first activity and empties the warning label, too little writes the share needed into it.
 * PaintBody builds a body with an exact number of red texels and hands its counter to the check;
 * the tests then call PaintProgres and look at the label and the count of OnComplete events. A
 * separate test covers passing a picked paint material to a tool's particle renderer.
 */
#include "game/tasks/PaintProgress.hpp"

#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/ui/Text.hpp"
#include "game/tasks/ParticleToggleForPaint.hpp"
#include "packages/paint/CoverageCounter.hpp"
#include "packages/paint/PaintableMesh.hpp"
#include "tests/engine/ui/UiTestKit.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

const glm::vec4 kPaint(1.0f, 0.0f, 0.0f, 1.0f);

// Level 0 of the gameplay framework is running; a car body with a paint texture of
// `width` x `height` texels, its red coverage counted, and the paint check on its warning label.
class PaintProgressTest : public GameFixture {
protected:
    PaintProgressTest() {
        // Loaded first, because the lines after it use the fixture's body and activities. That
        // body is not the "Body" object PaintBody creates; kinematic, it is not pushed about by
        // physics while frames are stepped.
        LoadGameplay();
        body->isKinematic = true;
        completed.Listen(activities[0]->OnComplete);
        warning = &world.CreateObject("Warning").AddComponent<Text>();
        check = &world.CreateObject("Paint Check").AddComponent<PaintProgress>();
        check->warningMessgae = warning;
    }

    // A body of `width` x `height` texels with its first `painted` texels (row by row) red.
    void PaintBody(int width, int height, int painted) {
        GameObject& car = world.CreateObject("Body");
        // Inactive while it is put together, so the texture size and initial colour are in place
        // before the paint component is first activated.
        car.SetActive(false);
        car.AddComponent<MeshFilter>().mesh = MakeQuad();
        car.AddComponent<MeshRenderer>().SetMaterial(Material::Create());
        PaintableMesh& paint = car.AddComponent<PaintableMesh>();
        paint.textureWidth = width;
        paint.textureHeight = height;
        paint.initialColor = {0, 0, 0, 1};
        car.SetActive(true);
        CoverageCounter& counter = car.AddComponent<CoverageCounter>();
        check->cct = &counter;
        // Whole rows first, then the rest of the next row: 799 texels at width 40 are 19 rows
        // (760) and 39 texels of row 19. For a multiple of the width the second rectangle is
        // empty.
        paint.canvas().PaintRect(0, 0, width, painted / width, kPaint);
        paint.canvas().PaintRect(0, painted / width, painted % width, 1, kPaint);
        world.Step(kFrame);
    }

    Text* warning = nullptr;
    PaintProgress* check = nullptr;
    EventCount completed;
};

TEST_F(PaintProgressTest, EnoughPaintCompletesTheActivityAndTooLittleNamesTheShareNeeded) {
    struct Case {
        const char* name;
        int width, height, painted;
        int progress;
        const char* warning;  // null: the activity completes
    };
    // The painted share loses its fraction before the comparison: 799 of 1000 texels is 79.9
    // percent, counts as 79 and misses 80. Reaching the share exactly is enough, so 0 of 100
    // texels satisfies 0.
    const Case cases[] = {
        {"exactly the share needed", 10, 10, 60, 60, nullptr},
        {"one percent short", 10, 10, 59, 60, "You have to paint upto 60%"},
        {"79.9 percent counts as 79", 40, 25, 799, 80, "You have to paint upto 80%"},
        {"all of it", 10, 10, 100, 100, nullptr},
        {"nothing needed", 10, 10, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintBody(c.width, c.height, c.painted);
        // No case asks for 99, so a label left untouched would fail in either outcome.
        warning->text = "You have to paint upto 99%";
        const int before = completed.calls;
        check->PaintProgres(c.progress);
        EXPECT_EQ(completed.calls - before, c.warning ? 0 : 1);
        EXPECT_EQ(warning->text, c.warning ? c.warning : "");
    }
    // Three of the five cases complete, which makes 500 a completion.
    EXPECT_EQ(Pref("reward"), 1500) << "each completion pays";
    EXPECT_TRUE(hud->MissionCompletePanel->activeSelf());
}

TEST_F(PaintProgressTest, TheWarningIsClearedBeforeTheActivityCompletes) {
    PaintBody(10, 10, 70);
    warning->text = "You have to paint upto 70%";
    std::string seen = "not completed";
    // Reads the label at the moment the event fires; the starting text tells an event that never
    // came from a label found empty.
    activities[0]->OnComplete.AddListener([&] { seen = warning->text; });
    check->PaintProgres(70);
    EXPECT_EQ(seen, "");
}

TEST_F(PaintProgressTest, ACheckWhileAPointerIsOverTheHudChangesNothing) {
    GameObject& canvas = spn::test::MakeCanvas(world, "HUD Canvas");
    spn::test::MakeButton(world, "Check", canvas, {0, 0}, {200, 100});
    PaintBody(10, 10, 100);
    const glm::vec2 onButton(640, 360), elsewhere(40, 40);
    // The mouse over the button; then, the mouse elsewhere, a finger lifting off it (a phone's
    // release over the HUD, seen in the frame it lifts).
    world.input().QueueMouseMove(onButton);
    world.Step(kFrame);
    warning->text = "You have to paint upto 50%";
    check->PaintProgres(50);
    world.input().QueueMouseMove(elsewhere);
    world.input().QueueTouch(0, onButton, TouchPhase::Began);
    world.Step(kFrame);
    world.input().QueueTouch(0, onButton, TouchPhase::Ended);
    world.Step(kFrame);
    // Asked before another step, while the lifted finger still counts as over the button. All
    // texels are painted, so the pointer is what holds completion back.
    check->PaintProgres(50);
    EXPECT_EQ(completed.calls, 0);
    EXPECT_EQ(warning->text, "You have to paint upto 50%");

    world.Step(kFrame);  // the finger is gone and the mouse is elsewhere
    check->PaintProgres(50);
    EXPECT_EQ(completed.calls, 1);
}

TEST_F(PaintProgressTest, WithoutItsCounterOrLabelItDoesNothing) {
    PaintBody(10, 10, 100);
    // Kept so that the counter and the label are each missing on their own. The body is fully
    // painted and 10 percent is asked, so paint is not the reason nothing completes.
    Ref<CoverageCounter> counter = check->cct;
    check->cct = nullptr;
    check->PaintProgres(10);
    check->cct = counter;
    check->warningMessgae = nullptr;
    check->PaintProgres(10);
    EXPECT_EQ(completed.calls, 0);
}

TEST(ParticleToggleForPaintTest, ThePickedPaintGoesToTheToolsRenderer) {
    World world;
    GameObject& gun = world.CreateObject("Spray Gun");
    ParticleSystemRenderer& liquid = gun.AddComponent<ParticleSystemRenderer>();
    ParticleToggleForPaint& toggle = world.CreateObject("Paints").AddComponent<ParticleToggleForPaint>();
    const std::shared_ptr<Material> red = Material::Create(kPaint);

    toggle.Change_Liquid_Material(red);  // no tool yet
    toggle.tool = &gun;
    toggle.Change_Liquid_Material(red);
    // A pointer comparison: the renderer must hold the very material passed in, not one like it.
    EXPECT_EQ(liquid.sharedMaterial(), red);
    toggle.Change_Liquid_Material(nullptr);
    EXPECT_EQ(liquid.sharedMaterial(), red) << "a missing paint leaves the last one";

    GameObject& bare = world.CreateObject("Bare");
    toggle.tool = &bare;
    toggle.Change_Liquid_Material(Material::Create());  // no renderer: nothing
    EXPECT_EQ(bare.GetComponent<Renderer>(), nullptr);
}

}  // namespace
}  // namespace spn::game::test
