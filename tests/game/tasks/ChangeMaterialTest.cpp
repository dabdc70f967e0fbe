/*
 * Checks that a material named in a scene file reaches a renderer through a button's wiring, and
 * that a bad material stops the scene from loading. Each test writes a small scene to a temporary
 * folder and loads it through the scene manager, so parsing, asset lookup and event binding all
 * take part.
 */
#include "game/tasks/ChangeMaterial.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "support/TempFolder.hpp"

namespace spn::game::test {
namespace {

// A button that gives a panel its new material through the scene's wiring, the material named
// by its path; `material` goes in as written.
std::string Scene(const char* material) {
    // The line breaks inside this text matter: the argument falls on its seventh line, which is
    // the line number the refusal message is expected to give.
    return std::string(R"({"name": "Recolour", "objects": [
  {"id": "panel", "name": "Panel", "components": [
    {"type": "MeshRenderer", "materials": ["materials/steel.json", "materials/plate.json"]},
    {"type": "ChangeMaterial"}]},
  {"id": "button", "name": "Button", "components": [{"type": "Button", "onClick": [
    {"target": {"ref": "panel", "component": "ChangeMaterial"}, "operation": "ChangeMateriall",
     "argument": )") +
           material + R"(}]}]}
]})";
}

class ChangeMaterialTest : public ::testing::Test {
protected:
    ChangeMaterialTest() { world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR); }
    bool Load(const char* material) {
        const auto file = temp.path / "recolour.json";
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the load reads it.
        std::ofstream(file) << Scene(material);
        return world.Get<SceneManager>().LoadSceneFile(file);
    }

    World world;
    spn::test::TempFolder temp;
};

TEST_F(ChangeMaterialTest, TheWiredMaterialGoesIntoTheFirstSlot) {
    // The raw string keeps the inner quotes, which make the argument a JSON string.
    ASSERT_TRUE(Load(R"("materials/car_paint.json")"));
    world.FindByPath("Button")->GetComponent<Button>()->onClick.Invoke();
    const MeshRenderer* renderer = world.FindByPath("Panel")->GetComponent<MeshRenderer>();
    ASSERT_EQ(renderer->materials.size(), 2u);
    // Pointers are compared, so the slot must hold the cache's own shared material and not a copy.
    EXPECT_EQ(renderer->materials[0], world.Get<AssetCache>().Load<Material>("materials/car_paint.json"));
    EXPECT_EQ(renderer->materials[1]->path, "materials/plate.json");
}

TEST_F(ChangeMaterialTest, AMissingOrWrongMaterialIsRefusedAtLoadWithTheFileLineAndOperation) {
    // One value has the right type but names no asset; the other is valid JSON of the wrong type.
    const struct {
        const char* material;
        const char* reason;
    } cases[] = {
        {R"("materials/rust.json")", "materials/rust.json: no such asset"},
        {"7", "expects an asset path, got the number 7"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(Load(c.material)) << c.material;
        EXPECT_TRUE(log.Contains(
            std::string("recolour.json:7: Button.onClick: listener 0: ChangeMaterial.ChangeMateriall(Material): ") +
            c.reason))
            << (log.Count() ? log.Lines()[0] : "nothing logged");
    }
}

}  // namespace
}  // namespace spn::game::test
