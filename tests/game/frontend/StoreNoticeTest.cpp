/*
 * Loads the real main menu over a settings store opened from a prepared file and checks which
 * warning, if any, the player sees. Each case sets up its file, opens the store on it, hands the
 * store to a new world and loads the menu scene. The notice is then read by object path, closed
 * with its button, and looked for again after a second load of the same menu.
 */
#include "game/frontend/StoreNotice.hpp"

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "support/TempFolder.hpp"

namespace spn::game {
namespace {

// `make` puts the file into its state before the store opens it. The two flags say which line the
// notice must carry; with both false there must be no notice.
struct StoreCase {
    const char* label;
    void (*make)(const std::filesystem::path& folder, const std::filesystem::path& file);
    bool notSaved;
    bool recovered;
};

// The game's own menu over a store in each state the player must hear about: the notice shows
// with the line of its case, OK closes it, and the menu opened again in the same run is quiet.
TEST(StoreNoticeTest, TheMenuTellsThePlayerOnceARunWhenProgressIsAtRisk) {
    const StoreCase cases[] = {
        {"healthy", [](const std::filesystem::path&, const std::filesystem::path&) {}, false, false},
        {"a symbolic link",
         [](const std::filesystem::path& folder, const std::filesystem::path& file) {
             // The target is created first, so the link isn't a dangling one.
             std::ofstream(folder / "elsewhere") << "";
             std::filesystem::create_symlink(folder / "elsewhere", file);
         },
         true, false},
        {"damaged",
         [](const std::filesystem::path&, const std::filesystem::path& file) {
             std::ofstream(file, std::ios::binary) << std::string(5000, '\x5a');
         },
         false, true},
    };
    const std::filesystem::path menu = std::filesystem::path(SPN_ASSET_DIR) / "scenes/Main_Menu.json";
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempFolder folder;
        const std::filesystem::path file = folder.path / kSettingsFileName;
        c.make(folder.path, file);
        LogCapture log;
        const std::unique_ptr<SettingsStore> store = SettingsStore::Open(file);
        // The world is declared after the store it points to, and the store after its folder, so
        // they are destroyed in reverse and none outlives what it uses.
        World world;
        world.SetPrefs(store.get());
        world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        // A missing object fails the test and counts as hidden instead of crashing.
        // activeInHierarchy takes in the parents too, so a line under a closed notice counts as
        // hidden.
        auto shown = [&](const char* path) {
            const GameObject* object = world.FindByPath(path);
            EXPECT_TRUE(object) << path;
            return object && object->activeInHierarchy();
        };

        ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(menu));
        world.Step(0.02f);
        EXPECT_EQ(shown("Canvas/StoreNotice"), c.notSaved || c.recovered);
        EXPECT_EQ(shown("Canvas/StoreNotice/Card/NotSaved"), c.notSaved);
        EXPECT_EQ(shown("Canvas/StoreNotice/Card/Recovered"), c.recovered);
        if (!c.notSaved && !c.recovered) continue;
        const Text* line =
            world.FindByPath(c.notSaved ? "Canvas/StoreNotice/Card/NotSaved" : "Canvas/StoreNotice/Card/Recovered")
                ->GetComponent<Text>();
        EXPECT_EQ(line->text, c.notSaved ? "Progress can't be saved right now; it is kept until you quit."
                                         : "Some saved progress was damaged; everything that could be read was kept.");

        world.FindByPath("Canvas/StoreNotice/Card/OK")->GetComponent<Button>()->Press();
        world.Step(0.02f);
        EXPECT_FALSE(shown("Canvas/StoreNotice"));
        // Loading again in the same world stands for the same run. The next case has a new world
        // and store, and is told afresh.
        ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(menu));
        world.Step(0.02f);
        EXPECT_FALSE(shown("Canvas/StoreNotice"));
    }
}

}  // namespace
}  // namespace spn::game
