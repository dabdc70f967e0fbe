// The sounds the gameplay scene wires, heard through the recording backend as a level is played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "game/tasks/Drag_Object.hpp"

namespace spn::game {
namespace {

constexpr float kFrame = 0.02f;

class GameplaySoundsTest : public ::testing::Test {
protected:
    void Play(int level) {
        world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        world.prefs().SetInt("Activity", level);
        ASSERT_TRUE(world.Get<SceneManager>().LoadScene("Gameplay"));
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.Step(kFrame);
    }
    size_t Started(const std::string& clip) const {
        const auto started = world.TryGet<AudioSystem>()->recording().Started();
        return static_cast<size_t>(std::count(started.begin(), started.end(), clip));
    }
    void Click(const char* path) {
        GameObject* object = world.FindByPath(path);
        ASSERT_TRUE(object) << path;
        object->GetComponent<Button>()->Press();
    }
    // The oil change's last step: the new can, brought out, over the filler.
    void FillOil() {
        GameObject* filler = world.FindByPath("Activities/Level 3/Filler");
        GameObject* can = world.FindByPath("Activities/Level 3/Oil Can");
        ASSERT_TRUE(filler && can);
        filler->SetActive(true);
        can->SetActive(true);
        can->transform().SetPosition(filler->transform().Position());
        world.Step(kFrame);
        ASSERT_FALSE(can->GetComponent<Drag_Object>()->enabled()) << "the filler took no can";
    }

    World world;
};

TEST_F(GameplaySoundsTest, TheWorkshopHumsAButtonClicksAndAFinishedJobStingsThenPays) {
    Play(2);
    Run(1.5f);
    EXPECT_EQ(Started("sounds/workshop_ambience.ogg"), 1u);
    const auto& calls = world.Get<AudioSystem>().recording().calls;
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& c) {
        return c.clip == "sounds/workshop_ambience.ogg" && c.loop;
    }));
    EXPECT_EQ(Started("sounds/click.wav"), 0u);
    Click("HUD/Dialogue Box/Next");
    world.Step(kFrame);
    EXPECT_EQ(Started("sounds/click.wav"), 1u);
    // The job's last step rings as it is done; the level's sting follows once the activity
    // completes, and the payment after that.
    FillOil();
    EXPECT_EQ(Started("sounds/complete.wav"), 1u);
    Run(2.2f);
    EXPECT_EQ(Started("sounds/complete.wav"), 2u);
    EXPECT_EQ(Started("sounds/cash.wav"), 0u) << "the payment rings up after the sting";
    Run(1.0f);
    EXPECT_EQ(Started("sounds/cash.wav"), 1u);
    EXPECT_EQ(Started("sounds/fail.wav"), 0u);
    EXPECT_EQ(Started("sounds/tick.wav"), 0u);
}

TEST_F(GameplaySoundsTest, TheLastTenSecondsTickAndRunningOutStings) {
    Play(5);  // the shortest budget: 90 s, which the level sets itself
    Run(0.5f + 79.5f);
    EXPECT_EQ(Started("sounds/tick.wav"), 0u);
    Run(10.0f);
    EXPECT_EQ(Started("sounds/tick.wav"), 10u);
    EXPECT_EQ(Started("sounds/fail.wav"), 0u);
    Run(3.0f);
    EXPECT_EQ(Started("sounds/fail.wav"), 1u);
    EXPECT_EQ(Started("sounds/tick.wav"), 10u);
}

}  // namespace
}  // namespace spn::game
