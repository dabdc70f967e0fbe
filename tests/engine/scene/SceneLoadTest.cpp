/*
 * Loads scene and prefab files into a world and checks the objects that result, the calls their
 * events make and the order in which they wake. Each test starts from the fixture's fresh world
 * and empty journal, asks SceneManager or InstantiatePrefab for content, then looks objects up by
 * path. Awake has already run when a load outside a frame returns, whereas Start needs a world
 * step, so tests of the later calls step the world themselves. The expected values mirror the
 * fixture files and must change with them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SceneFixture.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/scene/Prefab.hpp"

namespace spn::scene_test {
namespace {

using SceneLoadTest = SceneFixture;

TEST_F(SceneLoadTest, BuildsObjectsTheirHierarchyAndFields) {
    ASSERT_TRUE(scenes.LoadScene("Gameplay"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");

    GameObject* first = Find("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag, "Player");
    EXPECT_EQ(first->layer(), 8);
    EXPECT_EQ(first->transform().LocalPosition(), glm::vec3(1, 2, 3));
    // The rotation is compared by the angle between the two, within a small tolerance, since
    // converting Euler angles leaves rounding errors that an exact comparison would trip over.
    EXPECT_NEAR(math::Angle(first->transform().LocalRotation(), math::Euler({0, 90, 0})), 0.0f, 1e-3f);
    EXPECT_EQ(first->transform().LocalScale(), glm::vec3(2));
    ASSERT_EQ(first->transform().childCount(), 2);
    EXPECT_EQ(first->transform().GetChild(0)->gameObject().name, "Child");
    EXPECT_FALSE(Find("First/Second Child")->activeSelf());

    auto* holder = first->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->count, 3);
    EXPECT_FLOAT_EQ(holder->speed, 1.5f);
    EXPECT_EQ(holder->label, "hello");
    GameObject* second = Find("Second");
    EXPECT_EQ(holder->target.Get(), second);
    EXPECT_EQ(holder->anchor.Get(), &Find("First/Child")->transform());
    EXPECT_EQ(holder->probe.Get(), second->GetComponent<Lifecycle>());
    ASSERT_TRUE(holder->sticker);
    EXPECT_EQ(holder->sticker->text, "Spanner");
    // Comparing the pointers shows that the scene got its sticker from the cache: loading the same
    // path again gives the same object, not an equal one.
    EXPECT_EQ(holder->sticker, world.Get<AssetCache>().Load<Sticker>("scenes/assets/sticker.json"));
    EXPECT_FALSE(second->GetComponent<Holder>()->enabled());

    // The event is fired on First but its listener is on Second, so the 5 also proves that a
    // listener can name another object in the file.
    holder->onFire.Invoke();
    EXPECT_EQ(second->GetComponent<Holder>()->bumped, 5);
    EXPECT_TRUE(Find("Hidden")->activeSelf());
}

TEST_F(SceneLoadTest, EventsCallOperationsWithAnAssetAndWithSeveralConstants) {
    ASSERT_TRUE(scenes.LoadSceneFile(test::Fixture("scenes/wiring.json")));
    auto* panel = Find("Panel")->GetComponent<Holder>();
    auto* tool = Find("Tool")->GetComponent<Holder>();
    panel->onFire.Invoke();
    // The calls are recorded in listener order. Place writes down only the y of its offset, so [0,
    // 0.25, 0] appears as 0.250000. The last entry shows that a missing transform and a missing
    // sticker arrive as null.
    EXPECT_EQ(tool->calls,
              (std::vector<std::string>{"Stick(Spanner)", "Shake(0.500000, 2.000000)",
                                        "Place(Screw, 0.250000, Spanner)", "Place(null, 1.000000, null)"}));
    EXPECT_EQ(tool->bumped, 2);
    // The constants as the file gave them, for the inspector.
    const JsonValue written = Registry::Get().Find("Holder")->FindField("onFire")->write(static_cast<Object*>(panel));
    EXPECT_EQ(written[0]["argument"], "scenes/assets/sticker.json");
    EXPECT_EQ(written[1]["arguments"], JsonValue::parse("[0.5, 2.0]"));
    EXPECT_EQ(written[2]["arguments"][0]["ref"], "Screw");
    EXPECT_EQ(written[2]["arguments"][1], JsonValue::parse("[0, 0.25, 0]"));
    // Index 4 is the Bump listener. It comes after the four that are recorded in calls, and its
    // constant 2 is what bumped shows above.
    EXPECT_EQ(written[4]["argument"], 2);
}

TEST_F(SceneLoadTest, PrefabsAreCopiedWithTheirOverrides) {
    ASSERT_TRUE(scenes.LoadScene("Gameplay"));
    GameObject* crate1 = Find("crate1");
    GameObject* crate2 = Find("Crate Two");
    ASSERT_NE(crate1, nullptr);
    ASSERT_NE(crate2, nullptr);
    EXPECT_EQ(crate1->transform().LocalPosition(), glm::vec3(5, 0, 0));

    auto* redLid = Find("crate1/Red Lid")->GetComponent<Holder>();
    auto* plainLid = Find("Crate Two/Lid")->GetComponent<Holder>();
    ASSERT_NE(redLid, nullptr);
    ASSERT_NE(plainLid, nullptr);
    EXPECT_EQ(redLid->label, "red");
    EXPECT_EQ(redLid->target.Get(), Find("First"));  // the override names a scene object
    EXPECT_EQ(plainLid->label, "plain");
    EXPECT_EQ(plainLid->target.Get(), crate2);  // the prefab's own reference names its own copy
    // A scene object can also refer to something inside a prefab's copy. The target is compared
    // with the lid of crate1, so a reference to the other crate's lid would fail.
    EXPECT_EQ(Find("Watcher")->GetComponent<Holder>()->target.Get(), &redLid->gameObject());
}

TEST_F(SceneLoadTest, EveryFieldIsSetBeforeAnyAwakeAndEveryAwakeRunsBeforeAnyStart) {
    ASSERT_TRUE(scenes.LoadScene("Gameplay"));
    // One step is enough to bring on the Start calls, without which there would be no order to
    // compare.
    world.Step(0.02f);
    const auto& journal = Journal();
    const auto firstStart =
        std::find_if(journal.begin(), journal.end(), [](const std::string& s) { return s.ends_with(".Start"); });
    ASSERT_NE(firstStart, journal.end());
    const auto lastAwake = std::find_if(journal.rbegin(), journal.rend(),
                                        [](const std::string& s) { return s.find(".Awake") != std::string::npos; });
    // If the last Awake is at index 3, base() points at 4, and a first Start at 4 gives 4 <= 4.
    // With no Awake at all the left side would be 0 and the check would pass, so the names looked
    // for below are needed too.
    EXPECT_LE(lastAwake.base() - journal.begin(), firstStart - journal.begin());  // base(): one past it
    for (const char* awoken : {"First.Awake->Crate Two", "Second.Awake", "crate1.Awake", "Crate Two.Awake"})
        EXPECT_NE(std::find(journal.begin(), journal.end(), awoken), journal.end()) << awoken;
    // An inactive object does not wake.
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "Second Child.Awake"), journal.end());
}

TEST_F(SceneLoadTest, ALoadReplacesTheSceneButKeepsObjectsMarkedToSurvive) {
    // The load destroys this object, so the reference must not be read afterwards. The check looks
    // it up by name instead.
    GameObject& byCode = world.CreateObject("Made In Code");
    GameObject& keptByCode = world.CreateObject("Kept By Code");
    world.DontDestroyOnLoad(keptByCode);
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    EXPECT_EQ(world.FindByPath("Made In Code"), nullptr);
    (void)byCode;
    ASSERT_NE(Find("Music"), nullptr);
    ASSERT_NE(Find("Menu"), nullptr);

    ASSERT_TRUE(scenes.LoadScene("Gameplay"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");
    EXPECT_EQ(Find("Menu"), nullptr);
    EXPECT_NE(Find("Music"), nullptr);
    EXPECT_NE(Find("Kept By Code"), nullptr);
    EXPECT_NE(Find("First"), nullptr);
    const auto& journal = Journal();
    // The journal still holds entries from both loads, so it shows the menu being destroyed and
    // the music not.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Menu.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "Music.OnDestroy"), journal.end());
    // The survivor woke once, with its first scene.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Music.Awake"), 1);
}

TEST_F(SceneLoadTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    auto& switcher = world.CreateObject("Switcher").AddComponent<SceneSwitcher>();
    switcher.next = "Gameplay";
    // The switcher goes away with its scene, so the plain reference above is no use after the
    // second step. A Ref can be tested once its object is gone.
    Ref<SceneSwitcher> alive(&switcher);
    world.Step(0.02f);  // Start
    world.Step(0.02f);  // Update asks for the load
    EXPECT_FALSE(alive);
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");
    EXPECT_NE(Find("First"), nullptr);
}

TEST_F(SceneLoadTest, PrefabsAreMadeAtRunTimeUnderAParent) {
    GameObject& shelf = world.CreateObject("Shelf");
    GameObject* crate = InstantiatePrefab(world, "scenes/prefabs/crate.json", &shelf.transform());
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->transform().parent(), &shelf.transform());
    EXPECT_EQ(Find("Shelf/Crate/Lid")->GetComponent<Holder>()->target.Get(), crate);
    // No step has run, so the Awake came from the InstantiatePrefab call itself. The entry has no
    // arrow because this Lifecycle had no peer when it woke.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Crate.Awake"}));
}

}  // namespace
}  // namespace spn::scene_test
