/*
 * Checks command-line parsing through two tables, one of argument lists that must be accepted and
 * one of lists that must be refused. Each row goes through Parse to ParseAppOptions. An accepted
 * row then hands the options to its own check function, while a refused row is compared with its
 * complete error text. Rows share no state, so a new case is one more row, and rewording a message
 * in the parser means changing its row here.
 */
#include "app/AppOptions.hpp"

#include <functional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace spn {
namespace {

AppOptionsResult Parse(std::vector<std::string_view> args) { return ParseAppOptions(args); }

// The arguments leave out the program name. The check looks only at the fields its row is about.
struct GoodLine {
    std::vector<std::string_view> args;
    std::function<void(const AppOptions&)> check;
};

TEST(AppOptionsTest, GoodCommandLines) {
    const GoodLine lines[] = {
        {{},
         [](const AppOptions& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.frames);
             EXPECT_FALSE(o.frameTime);
             // With no flags the size agrees with the defaults in WindowOptions, 1280 by 720.
             EXPECT_EQ(o.window, glm::ivec2(1280, 720));
             EXPECT_FALSE(o.seed);
         }},
        {{"--headless", "--script", "tests/scripts/menu.script", "--frames", "600"},
         [](const AppOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.script, std::filesystem::path("tests/scripts/menu.script"));
             EXPECT_EQ(o.frames, 600);
         }},
        {{"--headless", "--seconds", "2.5", "--log", "/tmp/run.log"},
         [](const AppOptions& o) {
             // 2.5 has an exact binary form, so plain equality holds.
             EXPECT_EQ(o.seconds, 2.5f);
             EXPECT_EQ(o.logFile, std::filesystem::path("/tmp/run.log"));
         }},
        {{"--scene=Character Selection", "--frames=0", "--seed", "4294967295"},
         [](const AppOptions& o) {
             // In the equals form the value runs to the end of the argument, spaces included.
             EXPECT_EQ(o.scene, "Character Selection");
             EXPECT_EQ(o.frames, 0);
             // This is 2^32 - 1, the largest seed accepted; the table of bad lines tries one more.
             EXPECT_EQ(o.seed, 4294967295u);
         }},
        {{"--scene-file", "fixtures/menu.json", "--screenshot", "out.png", "--data-dir", "/tmp/spn"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.sceneFile, std::filesystem::path("fixtures/menu.json"));
             EXPECT_EQ(o.screenshot, std::filesystem::path("out.png"));
             EXPECT_EQ(o.dataDir, "/tmp/spn");
         }},
        {{"--window", "800x600", "--fullscreen", "--mobile", "--frame-time", "0.02"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.window, glm::ivec2(800, 600));
             EXPECT_TRUE(o.fullscreen);
             EXPECT_TRUE(o.mobile);
             // 0.02 has no exact binary form, so equality needs the parser to round to the same
             // float as the literal.
             EXPECT_EQ(o.frameTime, 0.02f);
         }},
        {{"--fps", "0", "--stats"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.fps, 0);
             EXPECT_TRUE(o.stats);
             // The 0 must reach the host options unchanged, because it means uncapped, not "use
             // the default".
             EXPECT_EQ(HostOptionsOf(o).fps, 0);
         }},
        {{"--fps=144"},
         [](const AppOptions& o) {
             EXPECT_EQ(o.fps, 144);
             EXPECT_FALSE(o.stats);
         }},
        {{"--help"}, [](const AppOptions& o) { EXPECT_TRUE(o.help); }},
    };
    for (const GoodLine& line : lines) {
        const AppOptionsResult result = Parse(line.args);
        // The first row has no arguments, and front() on an empty vector is undefined, hence the
        // fixed label.
        SCOPED_TRACE(line.args.empty() ? "(none)" : line.args.front());
        // Leaves the whole test at the first refused row, so a check never reads options from a
        // failed parse.
        ASSERT_TRUE(result.ok()) << result.error;
        line.check(result.options);
    }
}

struct BadLine {
    std::vector<std::string_view> args;
    const char* error;
};

TEST(AppOptionsTest, BadCommandLinesSayWhatIsWrong) {
    // Several rows sit just past a limit: "0x600" has a width of 0 where the range starts at 1,
    // and 4294967296 is one above the largest seed. "--script" followed by "--headless" shows that
    // a flag is not swallowed as the missing value.
    const BadLine lines[] = {
        {{"--headles"}, "unknown flag --headles"},
        {{"-h"}, "unexpected argument \"-h\"; flags start with --"},
        {{"--headless", "menu.script"}, "unexpected argument \"menu.script\"; flags start with --"},
        {{"--script"}, "--script needs a value: --script FILE"},
        {{"--script", "--headless"}, "--script needs a value: --script FILE"},
        {{"--scene="}, "--scene needs a value: --scene NAME"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--frames", "ten"}, "--frames expects a whole number of frames (0 or more), got \"ten\""},
        {{"--frames", "-5"}, "--frames expects a whole number of frames (0 or more), got \"-5\""},
        {{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        {{"--seconds", "-1"}, "--seconds expects seconds (0 or more), got \"-1\""},
        {{"--window", "800"}, "--window expects a size WxH such as 1280x720 (1 to 16384), got \"800\""},
        {{"--window", "0x600"}, "--window expects a size WxH such as 1280x720 (1 to 16384), got \"0x600\""},
        {{"--window", "800x600x2"}, "--window expects a size WxH such as 1280x720 (1 to 16384), got \"800x600x2\""},
        {{"--seed", "4294967296"}, "--seed expects a whole number from 0 to 4294967295, got \"4294967296\""},
        {{"--seed", "1.5"}, "--seed expects a whole number from 0 to 4294967295, got \"1.5\""},
        {{"--frame-time", "0"}, "--frame-time expects seconds more than 0 and at most 1, got \"0\""},
        {{"--frame-time", "inf"}, "--frame-time expects seconds more than 0 and at most 1, got \"inf\""},
        {{"--fps", "-1"}, "--fps expects frames per second from 0 (uncapped) to 1000, got \"-1\""},
        {{"--fps", "60.5"}, "--fps expects frames per second from 0 (uncapped) to 1000, got \"60.5\""},
        {{"--stats=yes"}, "--stats takes no value"},
        {{"--scene", "Gameplay", "--scene-file", "a.json"}, "give --scene or --scene-file, not both"},
    };
    for (const BadLine& line : lines) {
        const AppOptionsResult result = Parse(line.args);
        // An expectation rather than an assertion, so the remaining rows still run after a
        // mismatch; the two texts printed tell which row it was.
        EXPECT_EQ(result.error, line.error);
    }
}

}  // namespace
}  // namespace spn
