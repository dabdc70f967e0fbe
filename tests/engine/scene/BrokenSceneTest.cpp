#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixture.hpp"
#include "engine/log/Log.hpp"
#include "support/TempFolder.hpp"

namespace spn::scene_test {
namespace {

// Each broken file is refused with its file, the line of the offending value and the reason,
// and the running scene stays exactly as it was.
struct BrokenCase {
    const char* what;
    const char* text;
    int line;
    const char* reason;
};

const BrokenCase kCases[] = {
    {"bad JSON", R"({"name": "x",
  "objects": [
    {"id": "a",, }
  ]})",
     3, "syntax error"},
    {"unknown type", R"({"objects": [
  {"id": "a", "components": [
    {"type": "Spaceship"}
  ]}
]})",
     3, "unknown component type \"Spaceship\""},
    {"unknown field", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "speeed": 2}]}
]})",
     3, "Holder has no field \"speeed\""},
    {"unknown operation", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder", "onFire": [
    {"target": {"ref": "a", "component": "Holder"},
     "operation": "Fly"}
  ]}]}
]})",
     4, "Holder.onFire: listener 0: Holder has no operation \"Fly\""},
    {"argument of the wrong kind", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder", "onFire": [
    {"target": {"ref": "a", "component": "Holder"}, "operation": "Bump",
     "argument": "lots"}
  ]}]}
]})",
     4, "Holder.onFire: listener 0: Holder.Bump(int): expects a whole number, got the string \"lots\""},
    {"too few constants", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder", "onFire": [
    {"target": {"ref": "a", "component": "Holder"}, "operation": "Shake",
     "arguments": [0.5]}
  ]}]}
]})",
     4, "Holder.onFire: listener 0: Holder.Shake takes (float, float), not 1 argument"},
    {"a constant of the wrong kind in a list", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder", "onFire": [
    {"target": {"ref": "a", "component": "Holder"}, "operation": "Place", "arguments": [
      {"ref": "a"},
      "up",
      null]}
  ]}]}
]})",
     5, "Holder.Place(Ref<Transform>, vec3, Sticker): argument 2: expects an array of 3 numbers, got the string"},
    {"an operation with several parameters given none", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder", "onFire": [
    {"target": {"ref": "a", "component": "Holder"},
     "operation": "Shake"}
  ]}]}
]})",
     4, "Holder.Shake takes (float, float): give its \"arguments\""},
    {"missing asset argument", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder", "onFire": [
    {"target": {"ref": "a", "component": "Holder"}, "operation": "Stick",
     "argument": "scenes/assets/nothing.json"}
  ]}]}
]})",
     4, "Holder.Stick(Sticker): scenes/assets/nothing.json: no such asset"},
    {"asset argument of another kind", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder", "onFire": [
    {"target": {"ref": "a", "component": "Holder"}, "operation": "Place", "arguments": [null, [0, 0, 0],
      "scenes/assets/warm.json"]}
  ]}]}
]})",
     4, "Holder.Place(Ref<Transform>, vec3, Sticker): argument 3: scenes/assets/warm.json:2: a sticker needs its"},
    {"dangling object reference", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "target": {"ref": "ghost"}}]}
]})",
     3, "Holder.target: dangling reference: no object with id \"ghost\""},
    {"dangling component reference", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "probe": {"ref": "a"}}]}
]})",
     3, "Holder.probe: dangling reference: object \"a\" has no Lifecycle"},
    {"value of the wrong type", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "count": "three"}]}
]})",
     3, "Holder.count: expects a whole number, got the string \"three\""},
    {"wrong transform", R"({"objects": [
  {"id": "a", "transform": {
    "position": [1, 2]}}
]})",
     3, "transform.position: expects an array of 3 numbers"},
    {"duplicate id", R"({"objects": [
  {"id": "a"},
  {"id": "a"}
]})",
     3, "duplicate id \"a\" (first at line 2)"},
    {"missing asset", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "sticker": "scenes/assets/nothing.json"}]}
]})",
     3, "Holder.sticker: scenes/assets/nothing.json: no such asset"},
    {"missing prefab", R"({"objects": [
  {"id": "a",
   "prefab": "scenes/prefabs/nothing.json"}
]})",
     3, "prefab \"scenes/prefabs/nothing.json\": scenes/prefabs/nothing.json: no such asset"},
    {"override of an object the prefab lacks", R"({"objects": [
  {"id": "a", "prefab": "scenes/prefabs/crate.json", "overrides": {
    "handle": {"name": "x"}}}
]})",
     3, "overrides: the prefab has no object with id \"handle\""},
    {"broken value late in the file", R"({"objects": [
  {"id": "a", "components": [{"type": "Lifecycle"}]},
  {"id": "b", "components": [{"type": "Holder", "count": 1}]},
  {"id": "c", "components": [{"type": "Holder", "speed": true}]}
]})",
     4, "Holder.speed: expects a number, got true"},
};

class BrokenSceneTest : public SceneFixture {
protected:
    test::TempFolder temp;
};

TEST_F(BrokenSceneTest, EachBrokenFileIsRefusedAndTheRunningSceneStays) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    world.Step(0.02f);
    const auto journalBefore = Journal();
    const size_t rootsBefore = world.Roots().size();
    GameObject* menu = Find("Menu");

    for (const BrokenCase& c : kCases) {
        const auto file = temp.path / "broken.json";
        std::ofstream(file) << c.text;
        LogCapture log;
        EXPECT_FALSE(scenes.LoadSceneFile(file)) << c.what;
        const std::string expected = "broken.json:" + std::to_string(c.line) + ": ";
        bool found = false;
        for (const std::string& line : log.Lines())
            found = found || (line.find(expected) != std::string::npos && line.find(c.reason) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": wanted " << expected << c.reason
                           << "\n got: " << (log.Count() ? log.Lines()[0] : "nothing");

        world.Step(0.02f);
        EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu") << c.what;
        EXPECT_EQ(world.Roots().size(), rootsBefore) << c.what;
        EXPECT_EQ(Find("Menu"), menu) << c.what;
        EXPECT_EQ(Journal(), journalBefore) << c.what;  // nothing new woke, nothing old died
    }
}

TEST_F(BrokenSceneTest, ABrokenSceneInTheBuildListIsRefusedByNameToo) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    LogCapture log;
    EXPECT_FALSE(scenes.LoadScene("Broken"));
    EXPECT_TRUE(log.Contains("scenes/broken.json:4: Holder.count: expects a whole number"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
    EXPECT_NE(Find("Menu"), nullptr);
}

}  // namespace
}  // namespace spn::scene_test
