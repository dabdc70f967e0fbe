#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneCheck.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/Fixtures.hpp"

namespace spn::game::test {
namespace {

std::vector<std::string> CheckBuildList(const std::string& list, const std::filesystem::path& root) {
    World world;
    world.Get<AssetCache>().SetRoot(root);
    world.Get<SceneManager>().SetBuildListPath(list);
    return CheckScenes(world);
}

// A finding at that place that says that; reports what was found when there is none.
::testing::AssertionResult HasFinding(const std::vector<std::string>& findings, const std::string& where,
                                      const std::string& says) {
    for (const std::string& f : findings)
        if (f.starts_with(where + ": ") && f.find(says) != std::string::npos) return ::testing::AssertionSuccess();
    std::string all;
    for (const std::string& f : findings) all += "\n  " + f;
    return ::testing::AssertionFailure() << "no finding at " << where << " saying \"" << says << "\" among:" << all;
}

// One scene with one fault of each kind: each is reported at its own line, the sound scene of
// the same list adds nothing, and a scene file that is not there is a finding of its own.
TEST(SceneCheck, ReportsEachKindOfFindingWithFileAndLine) {
    const auto findings = CheckBuildList("scenes/check/build.json", spn::test::Fixture(""));
    const std::string file = "scenes/check/broken.json";
    struct Case {
        int line;
        const char* says;
    };
    const Case cases[] = {
        {7, "Activity.OnComplete: listener 0: Activity has no operation \"Celebrate\""},
        {9, "ActivityComplete"},
        {6, "Activity on \"job\": the scene must supply the point where the player starts the level"},
        {13, "Presser on \"press\": the scene must supply the slider that the hold fills (slider)"},
        {16, "DialogueTrigger on \"talk\": the scene must supply the conversation's focus camera"},
        {19, "no-such-wrench.glb"},
        {20, "dangling reference: no object with id \"nowhere\""},
        {22, "no-such-car.json"},
    };
    for (const Case& c : cases) EXPECT_TRUE(HasFinding(findings, file + ":" + std::to_string(c.line), c.says));
    EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const std::string& f) {
        return f.starts_with("scenes/check/gone.json: no such scene file");
    }));
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const std::string& f) { return f.find("sound.json") != std::string::npos; }),
              0);
    // Exactly the faults above: a need the file meets (the wrench's slider, though dangling)
    // is not reported twice.
    EXPECT_EQ(findings.size(), std::size(cases) + 1);
}

}  // namespace
}  // namespace spn::game::test
