/*
 * Checks a panel repair that first steps a dented model through a list of materials and then swaps
 * it for a clean model. The fixture gives the renderer three named materials and the panel three
 * looks, and counts how often the completion event fires. Changing the look and swapping the model
 * are independent: the steps alone never complete the job, and the swap completes it without them.
 */
#include "game/tasks/Dent_Screw_Tight.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace spn::game::test {
namespace {

std::shared_ptr<Material> Named(const char* name) {
    auto m = Material::Create();
    m->name = name;
    return m;
}

class DentScrewTightTest : public ::testing::Test {
protected:
    DentScrewTightTest() {
        dented = &world.CreateObject("Dented Door");
        renderer = &dented->AddComponent<MeshRenderer>();
        renderer->materials = {Named("paint"), Named("dent"), Named("trim")};
        clear = &world.CreateObject("Door");
        clear->SetActive(false);
        panel = &world.CreateObject("Panel").AddComponent<Dent_Screw_Tight>();
        panel->mat = {Named("dent 2"), Named("dent 3"), Named("smooth")};
        panel->dentedCar = dented;
        panel->clearMesh = clear;
        panel->levelCompleteEvents.AddListener([this] { ++completions; });
    }
    // Turns the slots into names so a whole renderer can be compared at once; an empty slot reads
    // as "none".
    std::vector<std::string> Slots() const {
        std::vector<std::string> out;
        for (const auto& m : renderer->materials) out.push_back(m ? m->name : "none");
        return out;
    }

    World world;
    GameObject* dented = nullptr;
    GameObject* clear = nullptr;
    MeshRenderer* renderer = nullptr;
    Dent_Screw_Tight* panel = nullptr;
    int completions = 0;
};

TEST_F(DentScrewTightTest, EachStepPutsTheNextLookInTheSecondSlotUntilTheListRunsOut) {
    const std::vector<std::string> after[] = {
        {"paint", "dent 2", "trim"},
        {"paint", "dent 3", "trim"},
        {"paint", "smooth", "trim"},
        {"paint", "smooth", "trim"},  // past the end: nothing changes
    };
    for (int call = 0; call < 4; ++call) {
        panel->Change_Material();
        EXPECT_EQ(Slots(), after[call]) << "call " << call + 1;
        // The counter stops at 3, the length of the list, so a fourth call has no look to read and
        // leaves the slots alone.
        EXPECT_EQ(panel->counter, std::min(call + 1, 3));
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(DentScrewTightTest, ARendererWithOneSlotIsLeftAsItIs) {
    // With one slot there is no second one to write to. The counter must stay at 0 as well, so
    // that no look is used up.
    renderer->materials = {Named("paint")};
    panel->Change_Material();
    EXPECT_EQ(Slots(), std::vector<std::string>{"paint"});
    EXPECT_EQ(panel->counter, 0);
}

TEST_F(DentScrewTightTest, TheRepairedModelReplacesTheDentedOneAndTheJobIsDoneWhateverTheCount) {
    panel->Change_With_Clear_Mesh();  // no look applied yet
    EXPECT_FALSE(dented->activeSelf());
    EXPECT_TRUE(clear->activeSelf());
    EXPECT_EQ(completions, 1);

    // Without the repaired model there is no swap, so no completion.
    dented->SetActive(true);
    // The dented model is shown again first, so that its staying visible proves the call left it
    // alone. The count of 1 comes from the earlier swap.
    panel->clearMesh.Reset();
    panel->Change_With_Clear_Mesh();
    EXPECT_TRUE(dented->activeSelf());
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace spn::game::test
