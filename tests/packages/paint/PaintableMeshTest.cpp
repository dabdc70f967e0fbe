/*
 * Checks how a paintable mesh sets itself up, from code and from a scene file, and that paint then
 * reaches its texture. Setup happens as the object wakes, so the tests that build one by hand keep
 * it inactive while they fill in the fields and switch it on afterwards. The texture goes into a
 * private copy of one of the renderer's materials. The last test runs the whole chain: a spray
 * tool paints the mesh and a counter turns the paint into a label.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/TypeInfo.hpp"
#include "engine/scene/SceneManager.hpp"
#include "packages/paint/SprayTool.hpp"
#include "support/Fixtures.hpp"
#include "tests/packages/paint/PaintScene.hpp"

namespace spn {
namespace {

TEST(PaintableMesh, PaintsIntoACopyOfItsMaterialSlotSoSharersKeepTheirLook) {
    World world;
    auto body = Material::Create(glm::vec4(0.8f, 0.8f, 0.8f, 1));
    auto glass = Material::Create(glm::vec4(0.2f, 0.3f, 0.9f, 0.5f));
    GameObject& door = world.CreateObject("Door");
    door.SetActive(false);
    auto& doorRenderer = door.AddComponent<MeshRenderer>();
    // Slot 0 is there to show that only the chosen slot, 1, is replaced. The bonnet below shares
    // `body`, so it would show any change made to the original.
    doorRenderer.materials = {glass, body};
    auto& paintable = door.AddComponent<PaintableMesh>();
    paintable.materialSlot = 1;
    paintable.textureWidth = 64;
    paintable.textureHeight = 32;
    paintable.initialColor = glm::vec4(0, 0, 1, 1);
    door.SetActive(true);
    GameObject& bonnet = world.CreateObject("Bonnet");
    auto& bonnetRenderer = bonnet.AddComponent<MeshRenderer>();
    bonnetRenderer.materials = {body};

    const auto& texture = paintable.texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(texture->height, 32);
    EXPECT_EQ(texture->GetPixel(10, 10), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(doorRenderer.materials[0], glass);
    // Compares pointers: the slot must hold another material object, though its colour, checked
    // below, is the same as the original's.
    EXPECT_NE(doorRenderer.materials[1], body);
    EXPECT_EQ(doorRenderer.materials[1]->mainTexture, texture);
    EXPECT_EQ(doorRenderer.materials[1]->color, body->color);
    // The original has no texture either before or after, so whatever else uses it looks as it
    // did.
    EXPECT_EQ(body->mainTexture, nullptr);
    EXPECT_EQ(bonnetRenderer.material(), body.get());

    // Made again (a new size), the texture goes into the same copy.
    const Material* copy = doorRenderer.materials[1].get();
    paintable.textureWidth = 16;
    // Changing the width does nothing to the existing texture by itself; the new size takes effect
    // here.
    paintable.Rebuild();
    EXPECT_EQ(doorRenderer.materials[1].get(), copy);
    EXPECT_EQ(copy->mainTexture->width, 16);
}

TEST(PaintableMesh, BadSetupIsReportedAndPaintingStillWorks) {
    struct Case {
        int slot;
        int width;
        const char* message;
    };
    // The panel has a single material, so slot 3 doesn't exist. The second case has a good slot
    // but a width over the limit, which is cut to 4096.
    const Case cases[] = {
        {3, 8, "material slot 3 is empty or missing"},
        {0, 100000, "textureWidth 100000 is outside 1..4096; using 4096"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        World world;
        // Has to exist before the panel is switched on below, because the message is logged during
        // that call.
        LogCapture log;
        GameObject& panel = world.CreateObject("Panel");
        panel.SetActive(false);
        panel.AddComponent<MeshRenderer>().SetMaterial(Material::Create());
        auto& paintable = panel.AddComponent<PaintableMesh>();
        paintable.materialSlot = c.slot;
        paintable.textureWidth = c.width;
        // One row keeps the texture small even at the full 4096 width.
        paintable.textureHeight = 1;
        paintable.initialColor = test::kBlack;
        panel.SetActive(true);
        EXPECT_TRUE(log.Contains(c.message));
        // All four texels go from black to red, so four are reported as changed. With the missing
        // slot there is still a canvas to paint on, though no material was there to copy.
        EXPECT_EQ(paintable.canvas().PaintRect(0, 0, 4, 1, test::kRed), 4);
    }
}

// The paint booth fixture: a quad body, a gun spraying at it, and the coverage label, as a
// scene file sets them up.
TEST(PaintableMesh, APaintBoothFromASceneFileSpraysAndCounts) {
    World world;
    world.Get<AssetCache>().SetRoot(test::Fixture(""));
    ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(test::Fixture("paint/booth.json")));
    GameObject* label = world.Find("Coverage");
    GameObject* gun = world.Find("Spray Gun");
    // Both are used through their pointers from here on, so a missing object ends the test.
    ASSERT_TRUE(label && gun);
    auto* counter = label->GetComponent<CoverageCounter>();
    auto* tool = gun->GetComponent<SprayTool>();
    ASSERT_TRUE(counter && tool);
    EXPECT_EQ(counter->paintable->textureWidth, 64);
    EXPECT_EQ(counter->threshold, 0.4f);

    world.Step(0.02f);
    EXPECT_EQ(counter->Percentage(), 0);
    // Looks the operation up by name through the type information and calls it that way, so the
    // name itself is tested along with what it does.
    const auto* call = tool->Type()->FindOperation("On");
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(call->Call(*tool));
    int last = 0;
    for (int i = 0; i < 50; ++i) {
        world.Step(0.02f);
        // Spraying only adds paint here, so the percent may stand still between steps but must not
        // fall.
        EXPECT_GE(counter->Percentage(), last);
        last = counter->Percentage();
    }
    EXPECT_GT(last, 0);
    EXPECT_EQ(counter->text->text, std::to_string(last) + "%");
    // Multiplying by 100 comes before the division, which then cuts off the fraction: 799 of 1000
    // gives 79. Dividing first would give 0 until everything was painted.
    EXPECT_EQ(last, static_cast<int>(counter->PaintedTexels() * 100 / counter->TotalTexels()));
}

}  // namespace
}  // namespace spn
