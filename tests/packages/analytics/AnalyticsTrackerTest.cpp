/*
 * Logs screen titles through AnalyticsTracker and compares both places they go to, the file given
 * by SetFile and the log. Each title becomes one "screen:" line at the end of the file and one
 * "analytics screen:" line in the log. The log line does not depend on the file.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AnalyticsTracker, RecordsScreensInTheFileAndTheLogAsGiven) {
    test::TempFolder folder;
    const std::filesystem::path file = folder.path / AnalyticsTracker::kFileName;
    {
        // The inner scope closes the stream, so the earlier line is on disk before the tracker
        // appends to the file.
        std::ofstream earlier(file);
        earlier << "screen: In Main Menu\n";  // a view of an earlier run
    }
    LogCapture capture;
    World world;
    AnalyticsTracker& tracker = world.Get<AnalyticsTracker>();
    tracker.SetFile(file);
    for (const char* title : {"In Character Selection", "Level Completed = 3", "RU"}) tracker.LogScreen(title);

    EXPECT_EQ(ReadAll(file),
              "screen: In Main Menu\nscreen: In Character Selection\nscreen: Level Completed = 3\nscreen: RU\n");
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"analytics screen: In Character Selection",
                                        "analytics screen: Level Completed = 3", "analytics screen: RU"}));
}

TEST(AnalyticsTracker, WithoutAWritableFileScreensStillReachTheLog) {
    World world;
    AnalyticsTracker& tracker = world.Get<AnalyticsTracker>();
    {
        LogCapture capture;
        tracker.LogScreen("In Level Selection");
        // With no file set, the title is logged and nothing else: no warning is given.
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"analytics screen: In Level Selection"});
    }
    test::TempFolder folder;
    // The folder "gone" is never created, so the file cannot be opened for writing.
    const std::filesystem::path file = folder.path / "gone" / AnalyticsTracker::kFileName;
    tracker.SetFile(file);
    // Captured only from here on, which shows that the warning comes with LogScreen, not just with
    // SetFile.
    LogCapture capture;
    tracker.LogScreen("Level Failed = 0");
    EXPECT_TRUE(capture.Contains("analytics screen: Level Failed = 0"));
    EXPECT_TRUE(capture.Contains("warning: analytics: cannot write " + file.string()));
}

}  // namespace
}  // namespace spn
