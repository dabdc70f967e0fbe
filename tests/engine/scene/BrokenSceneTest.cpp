/*
 * Feeds faulty scene files to the scene loader and checks that each is refused with a useful
 * message while the scene already running is left alone. Each test first loads Main_Menu, so there
 * is something to lose, then tries the bad file and looks at the return value, the captured log
 * and the world. Faulty texts come from a table or are generated, and are written to a temporary
 * folder; the last test goes through a scene name instead. One generated file is deep but within
 * the limit and has to load.
 */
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
    // Names the case in failure messages only; nothing is matched against it.
    const char* what;
    const char* text;
    int line;
    // Matched as a substring, so it may be just the part of the message that matters, without the
    // list position or the text after it.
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
    {"a layer past 32 bits, which used to wrap to 0", R"({"objects": [
  {"id": "a",
   "layer": 4294967296}
]})",
     3, "layer: expects a whole number from -2147483648 to 2147483647, got the number 4294967296"},
    {"a whole number given as a float out of range", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "count": 1e30}]}
]})",
     3, "Holder.count: expects a whole number from -2147483648 to 2147483647"},
    {"an unsigned number past every int", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "count": 18446744073709551615}]}
]})",
     3, "Holder.count: expects a whole number from"},
    {"a number past the float range", R"({"objects": [
  {"id": "a", "components": [{"type": "Holder",
    "speed": 1e39}]}
]})",
     3, "Holder.speed: expects a number that fits a float"},
    {"more particles than the engine takes", R"({"objects": [
  {"id": "a", "components": [{"type": "ParticleSystem",
    "maxParticles": 2000000000}]}
]})",
     3, "ParticleSystem.maxParticles: expects 0 to 100000 (the engine's limit), got the number 2000000000"},
    {"an emission rate past the limit", R"({"objects": [
  {"id": "a", "components": [{"type": "ParticleSystem",
    "rateOverTime": 1e30}]}
]})",
     3, "ParticleSystem.rateOverTime: expects 0 to 100000"},
    {"a burst count and cycles past the limit", R"({"objects": [
  {"id": "a", "components": [{"type": "ParticleSystem", "bursts": [
    {"count": 10,
     "cycles": 2000000000}]}]}
]})",
     4, "cycles: expects 0 to 10000 (the engine's limit)"},
    {"a key given twice", R"({"objects": [
  {"id": "a",
   "name": "one",
   "name": "two"}
]})",
     4, "the key \"name\" is given twice (first at line 3)"},
};

class BrokenSceneTest : public SceneFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so every test writes into its own
    // folder object.
    test::TempFolder temp;
};

TEST_F(BrokenSceneTest, EachBrokenFileIsRefusedAndTheRunningSceneStays) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    // One frame before the snapshot, so that whatever the scene does on its first step is already
    // in the journal and is not blamed on a broken file.
    world.Step(0.02f);
    const auto journalBefore = Journal();
    const size_t rootsBefore = world.Roots().size();
    // Kept as a pointer so that the later check asks for this very object, not merely for one of
    // the same name.
    GameObject* menu = Find("Menu");

    for (const BrokenCase& c : kCases) {
        const auto file = temp.path / "broken.json";
        // The stream is a temporary and closes at the end of this statement, so the text is fully
        // on disk before the loader opens it. Opening it also empties the file left by the case
        // before.
        std::ofstream(file) << c.text;
        // Created anew for each case, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        // A failed EXPECT lets the loop go on, so one run reports every case that is wrong, each
        // named by its text.
        EXPECT_FALSE(scenes.LoadSceneFile(file)) << c.what;
        const std::string expected = "broken.json:" + std::to_string(c.line) + ": ";
        bool found = false;
        // Place and reason must stand in the same log line; finding them in two separate messages
        // does not count.
        for (const std::string& line : log.Lines())
            found = found || (line.find(expected) != std::string::npos && line.find(c.reason) != std::string::npos);
        // The count is checked before the first line is read, as the log may be empty when nothing
        // was reported.
        EXPECT_TRUE(found) << c.what << ": wanted " << expected << c.reason
                           << "\n got: " << (log.Count() ? log.Lines()[0] : "nothing");

        // Steps once more before comparing, because destruction takes effect at the end of a frame
        // and harm done by the refused load might not show until then.
        world.Step(0.02f);
        EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu") << c.what;
        EXPECT_EQ(world.Roots().size(), rootsBefore) << c.what;
        EXPECT_EQ(Find("Menu"), menu) << c.what;
        EXPECT_EQ(Journal(), journalBefore) << c.what;  // nothing new woke, nothing old died
    }
}

// Nesting is refused at the limit, before any walk over the document can run out of stack;
// up to it, a deep hierarchy loads.
TEST_F(BrokenSceneTest, NestingIsRefusedPastTheLimitAndLoadsUpToIt) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    // Builds objects nested through "children". Each adds two levels, its own braces and its
    // array, on top of two for the document, so the depth is 2 * depth + 2.
    auto chainOfChildren = [](int depth) {
        std::string text = "{\"objects\": [";
        for (int i = 0; i < depth; ++i) text += "{\"id\": \"o" + std::to_string(i) + "\", \"children\": [\n";
        // Closes in the reverse order of opening, array before object. The innermost children
        // array stays empty.
        for (int i = 0; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    const auto file = temp.path / "deep.json";
    // Both texts have balanced brackets, so it is depth and not syntax that refuses them: 100000
    // bare arrays, and 30000 objects making 60002 levels in the shape of a real scene.
    for (const std::string& text : {std::string(100000, '[') + std::string(100000, ']'), chainOfChildren(30000)}) {
        std::ofstream(file, std::ios::trunc) << text;
        LogCapture log;
        EXPECT_FALSE(scenes.LoadSceneFile(file));
        EXPECT_TRUE(log.Contains("deep.json:")) << (log.Count() ? log.Lines()[0] : "nothing");
        EXPECT_TRUE(log.Contains("nested deeper than 512 levels of arrays and objects"));
        EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
    }
    // 254 objects make 2 * 254 + 2 = 510 levels, just within the limit of 512.
    std::ofstream(file, std::ios::trunc) << chainOfChildren(254);
    ASSERT_TRUE(scenes.LoadSceneFile(file));
    world.Step(0.02f);
    std::string path = "o0";
    // Builds "o0/o1/.../o253", so the lookup succeeds only if every level was created under the
    // right parent.
    for (int i = 1; i < 254; ++i) path += "/o" + std::to_string(i);
    EXPECT_NE(Find(path), nullptr);
}

TEST_F(BrokenSceneTest, ABrokenSceneInTheBuildListIsRefusedByNameToo) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    // Starts after Main_Menu has loaded, so the log holds only what the refused load wrote.
    LogCapture log;
    EXPECT_FALSE(scenes.LoadScene("Broken"));
    // Loading by name reports the path of the file behind the name, with the same line and reason
    // format as loading a file directly.
    EXPECT_TRUE(log.Contains("scenes/broken.json:4: Holder.count: expects a whole number"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
    EXPECT_NE(Find("Menu"), nullptr);
}

}  // namespace
}  // namespace spn::scene_test
