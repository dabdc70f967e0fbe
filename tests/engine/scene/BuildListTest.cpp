/*
 * Checks how a scene name becomes a place in the build list: first the index FindScene returns,
 * then LoadScene, which opens the scene or refuses and leaves the active one alone. The indices
 * depend on the list the fixture points at.
 */
#include <gtest/gtest.h>

#include "SceneFixture.hpp"
#include "engine/log/Log.hpp"

namespace spn::scene_test {
namespace {

using BuildListTest = SceneFixture;

TEST_F(BuildListTest, NamesMatchExactlyElseIgnoringCaseWhenUnique) {
    ASSERT_EQ(scenes.SceneCount(), 5);
    EXPECT_EQ(scenes.SceneNameAt(1), "Gameplay");
    // "Twin" and "twin" are separate entries, each found by its exact spelling. "TWIN" fits both
    // once case is ignored, so it gives -1, just as the absent "Credits" does.
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"Gameplay", 1}, {"GamePlay", 1}, {"main_menu", 0}, {"Twin", 2}, {"twin", 3}, {"TWIN", -1}, {"Credits", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(scenes.FindScene(c.name), c.index) << c.name;
}

TEST_F(BuildListTest, BothNamesOfTheGameplaySceneOpenIt) {
    ASSERT_TRUE(scenes.LoadScene("GamePlay"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");
    // Without this switch the last check could pass on the scene the first load left open.
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    ASSERT_TRUE(scenes.LoadScene("Gameplay"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");
}

TEST_F(BuildListTest, NamesThatMatchNoSceneOrSeveralAreRefused) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    LogCapture log;
    EXPECT_FALSE(scenes.LoadScene("TWIN"));
    EXPECT_TRUE(log.Contains("scene \"TWIN\" could be any of \"Twin\", \"twin\""));
    EXPECT_FALSE(scenes.LoadScene("Credits"));
    EXPECT_TRUE(log.Contains("no scene named \"Credits\" in the build list"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
}

}  // namespace
}  // namespace spn::scene_test
