/*
 * Checks how a World finds objects by name, path, tag and component, and which objects outlive a
 * scene. The first test builds one small tree with an inactive object in it, so each lookup shows
 * whether it skips or reaches that object. The second clamps layers and unloads a scene around an
 * object marked to stay.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"

namespace spn {
namespace {

struct Marker : Component {
    int id = 0;
};

TEST(WorldLookup, NamesPathsTagsAndComponents) {
    World world;
    GameObject& hud = world.CreateObject("HUD");
    GameObject& panel = world.CreateObject("Panel", &hud.transform());
    GameObject& hidden = world.CreateObject("Hidden", &panel.transform());
    hidden.SetActive(false);
    hidden.tag = "Player";
    GameObject& player = world.CreateObject("Player");
    player.tag = "Player";
    hidden.AddComponent<Marker>().id = 1;
    player.AddComponent<Marker>().id = 2;
    // Added last but expected first below: Panel comes before Player in the hierarchy, whatever
    // order the markers were made in.
    panel.AddComponent<Marker>().id = 3;

    EXPECT_EQ(world.Find("Panel"), &panel);
    EXPECT_EQ(world.Find("Hidden"), nullptr) << "a name finds active objects only";
    EXPECT_EQ(world.Find("HUD/Panel/Hidden"), nullptr);
    EXPECT_EQ(world.FindByPath("HUD/Panel/Hidden"), &hidden) << "a path lookup reaches inactive ones";
    EXPECT_EQ(world.FindByPath("HUD/Missing"), nullptr);
    EXPECT_EQ(panel.transform().Find("Hidden"), &hidden.transform());
    EXPECT_EQ(hidden.transform().Path(), "HUD/Panel/Hidden");

    // Hidden carries the same tag but is inactive, so only one match remains.
    EXPECT_EQ(world.FindWithTag("Player"), &player);
    EXPECT_EQ(world.FindAllWithTag("Player").size(), 1u);

    EXPECT_EQ(world.FindFirst<Marker>()->id, 3) << "hierarchy order, active objects only";
    EXPECT_EQ(world.FindAll<Marker>().size(), 2u);
    // Passing true lets the search reach Hidden as well; Panel, its parent, is still met first.
    EXPECT_EQ(hud.GetComponentInChildren<Marker>(true)->id, 3);
    EXPECT_EQ(hud.GetComponentsInChildren<Marker>(true).size(), 2u);
    // The search starts at the object itself, so Hidden's own marker (1) wins over Panel's (3).
    EXPECT_EQ(hidden.GetComponentInParent<Marker>()->id, 1);
}

TEST(WorldLookup, LayersClampAndSurvivorsKeepTheirScene) {
    World world;
    // Made before the new scene becomes active, so it belongs to another scene and the unload must
    // leave it alone.
    GameObject& a = world.CreateObject("a");
    a.SetLayer(40);
    EXPECT_EQ(a.layer(), 31);
    a.SetLayer(-3);
    EXPECT_EQ(a.layer(), 0);

    const int scene = world.NewSceneId();
    world.SetActiveScene(scene);
    GameObject& keep = world.CreateObject("Music");
    GameObject& child = world.CreateObject("Track", &keep.transform());
    world.CreateObject("Level");
    world.DontDestroyOnLoad(child);  // marks its whole root
    world.UnloadScene(scene);
    EXPECT_NE(world.Find("Music"), nullptr);
    EXPECT_NE(world.Find("Music/Track"), nullptr);
    EXPECT_EQ(world.Find("Level"), nullptr);
    EXPECT_NE(world.Find("a"), nullptr) << "another scene's objects stay";
}

}  // namespace
}  // namespace spn
