// Runs of the built game binary: exit codes, messages, and what a run leaves in its data folder.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempFolder.hpp"

namespace spn {
namespace {

// The code stays at -1 unless the command exited normally, which no real exit code (0 to 255) can
// equal.
struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Wraps an argument in single quotes so that the shell passes it on unchanged. A single quote
// cannot stand inside such quotes, so each one closes the string, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Binary mode keeps the bytes as they are, which the comparison of the settings store relies on. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Fixture(const char* name) {
    return (std::filesystem::path(SPN_FIXTURE_DIR) / "automation" / name).string();
}

// GoogleTest builds a new fixture object for each test, so the folders belong to one test. Runs
// within a test share them, which is how a setting stored by one run can be read by the next.
class AppRunTest : public ::testing::Test {
protected:
    // Runs the binary through the shell and waits for it to end. The arguments are quoted but the
    // redirections are not, so the shell still acts on those.
    RunResult Spannerfield(const std::vector<std::string>& args) {
        std::string command = Quote(SPN_APP_BINARY);
        for (const std::string& arg : args) command += " " + Quote(arg);
        const std::filesystem::path output = temp.path / "output.txt";
        // The order counts: stdout is sent to the file first, then stderr to wherever stdout goes.
        // The other way round, stderr would miss the file and the error messages would be absent
        // from the result.
        command += " >" + Quote(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        RunResult run;
        // system returns a wait status, not the exit code itself, so the code has to be unpacked,
        // and only after a normal exit.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read now because the next run in the same test overwrites this file.
        run.output = ReadFile(output);
        return run;
    }

    std::string WriteScript(const std::string& name, const std::string& text) {
        const std::filesystem::path file = temp.path / name;
        // The unnamed stream is closed at the end of the statement, so the text is written out
        // before a run opens the script.
        std::ofstream(file) << text;
        return file.string();
    }

    // A headless run in the test's data folder, on a one-object fixture scene unless told otherwise.
    std::vector<std::string> Headless(std::vector<std::string> more) {
        std::vector<std::string> args{"--headless", "--data-dir", dataDir.string()};
        // Compares whole arguments, so tests must pass the flag and its value separately;
        // "--scene=NAME" would not be noticed here.
        const bool scene = std::find(more.begin(), more.end(), "--scene") != more.end() ||
                           std::find(more.begin(), more.end(), "--scene-file") != more.end();
        // The options refuse --scene together with --scene-file, so the fixture scene is added
        // only when the test names neither.
        if (!scene) {
            args.push_back("--scene-file");
            args.push_back(Fixture("empty.json"));
        }
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    test::TempFolder temp;
    // Must be declared after temp, since members are initialised in declaration order. The fixture
    // does not create these nested folders; that is left to the run.
    std::filesystem::path dataDir = temp.path / "player" / "data";
};

bool Has(const RunResult& run, const std::string& text) { return run.output.find(text) != std::string::npos; }

TEST_F(AppRunTest, HelpListsFlagsAndScriptCommands) {
    const RunResult run = Spannerfield({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Has(run, "--scene-file FILE")) << run.output;
    EXPECT_TRUE(Has(run, "wait-scene NAME [timeout]")) << run.output;
    EXPECT_TRUE(Has(run, "expect-position PATH X Y Z [tolerance]")) << run.output;
    EXPECT_TRUE(Has(run, "expect-value PATH Component.field VALUE")) << run.output;
}

// Three mistakes share exit code 2: a malformed value, a script path that does not exist and a
// scene missing from the build list.
TEST_F(AppRunTest, UsageMistakesExitWithTwo) {
    const RunResult bad = Spannerfield({"--frames", "many"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(Has(bad, "spannerfield: --frames expects a whole number of frames (0 or more), got \"many\""))
        << bad.output;
    EXPECT_TRUE(Has(bad, "--help"));

    const RunResult missing = Spannerfield(Headless({"--script", (temp.path / "none.script").string()}));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(Has(missing, "none.script: no such file")) << missing.output;

    const RunResult unknown = Spannerfield(Headless({"--scene", "Level_99"}));
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(
        Has(unknown, "--scene \"Level_99\": the build list has no such scene (it has \"Splash\", \"Main_Menu\""))
        << unknown.output;
}

TEST_F(AppRunTest, ABrokenSceneFileFailsTheRun) {
    const RunResult run = Spannerfield(Headless({"--scene-file", Fixture("broken.json"), "--frames", "1"}));
    // Code 1 rather than 2: the command line is well formed, and it is the scene's content that
    // fails.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Has(run, "broken.json")) << run.output;
}

TEST_F(AppRunTest, AHeadlessRunSetsUpThePrivateDataFolderWithLogAndSettings) {
    const std::string set = WriteScript("set.script", "set-setting reward 700\nframes 3\n");
    const RunResult first = Spannerfield(Headless({"--script", set}));
    ASSERT_EQ(first.exitCode, 0) << first.output;

    struct stat info {};
    ASSERT_EQ(stat(dataDir.c_str(), &info), 0);
    // The mask drops the file type and keeps the nine permission bits; 0700 gives access to the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "settings.sqlite"));
    const std::string log = ReadFile(dataDir / "spannerfield.log");
    EXPECT_NE(log.find("random seed 1"), std::string::npos) << log;  // headless runs repeat
    EXPECT_NE(log.find("set.script finished after 3 frames"), std::string::npos) << log;

    // The setting was stored for good: a second run reads it back.
    const std::string check = WriteScript("check.script", "expect-setting reward 700\n");
    EXPECT_EQ(Spannerfield(Headless({"--script", check, "--seed", "42"})).exitCode, 0);
    EXPECT_NE(ReadFile(dataDir / "spannerfield.log").find("random seed 42"), std::string::npos);
    for (const char* name : {"settings.sqlite", "spannerfield.log"}) {
        // Asserted because after a failed stat, info would still hold the mode of the file before
        // it.
        ASSERT_EQ(stat((dataDir / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }

    // A log pointed at the store would truncate it: refused, the store kept.
    const std::string storeBytes = ReadFile(dataDir / "settings.sqlite");
    // The second path goes through "x/..", so comparing the path text alone would not recognise
    // the store's folder. It also names the write-ahead log that SQLite can keep beside a
    // database.
    for (const std::filesystem::path& log : {dataDir / "settings.sqlite", dataDir / "x" / ".." / "settings.sqlite-wal"}) {
        const RunResult refused = Spannerfield(Headless({"--log", log.string(), "--frames", "1"}));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(Has(refused, "that is the settings store")) << refused.output;
    }
    EXPECT_EQ(ReadFile(dataDir / "settings.sqlite"), storeBytes);
}

TEST_F(AppRunTest, ScriptMistakesAndFailuresExitWithOneAndNameTheLine) {
    const std::string bad = WriteScript("bad.script", "frames 1\ntapp Play\nwait soon\n");
    const RunResult parse = Spannerfield(Headless({"--script", bad}));
    EXPECT_EQ(parse.exitCode, 1);
    EXPECT_TRUE(Has(parse, "bad.script:2: unknown command \"tapp\"")) << parse.output;
    EXPECT_TRUE(Has(parse, "bad.script:3: wait: the seconds must be a number, got \"soon\"")) << parse.output;

    const std::string failing = WriteScript("fail.script", "# checks\nframes 2\nexpect-setting reward 500\n");
    const RunResult fail = Spannerfield(Headless({"--script", failing}));
    EXPECT_EQ(fail.exitCode, 1);
    EXPECT_TRUE(Has(fail, "fail.script:3: expect-setting: setting \"reward\" is 0, expected 500")) << fail.output;

    // Frames that run out before the script's end leave its checks unchecked: a failure too.
    const std::string slow = WriteScript("slow.script", "wait 5\nexpect-setting reward 0\n");
    const RunResult cut = Spannerfield(Headless({"--script", slow, "--frames", "10"}));
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_TRUE(Has(cut, "slow.script:1: the run ended after 10 frames, before the script's end")) << cut.output;
}

TEST_F(AppRunTest, FramesAndQuitEndARun) {
    const RunResult frames = Spannerfield(Headless(
        {"--frames", "5", "--frame-time", "0.05", "--mobile", "--screenshot", (temp.path / "end.png").string()}));
    EXPECT_EQ(frames.exitCode, 0) << frames.output;
    // A screenshot that cannot be taken is reported but does not fail the run, whose exit code is
    // still 0.
    EXPECT_TRUE(Has(frames, "not taken: screenshots need the window")) << frames.output;
    // The check after quit would fail, as nothing sets that value to 1. Exit code 0 therefore
    // shows that quit stopped the script before it.
    const std::string quit = WriteScript("quit.script", "frames 2\nquit\nexpect-setting never 1\n");
    const RunResult run = Spannerfield(Headless({"--script", quit}));
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(AppRunTest, StatsAreLoggedWhenTheRunEnds) {
    const RunResult run = Spannerfield(Headless({"--frames", "12", "--stats"}));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run, "frame stats: 12 frames: frame time median ")) << run.output;
    EXPECT_TRUE(Has(run, "99th percentile")) << run.output;
    // A second run without the flag shows that the statistics are not printed by default.
    EXPECT_FALSE(Has(Spannerfield(Headless({"--frames", "2"})), "frame stats")) << "only when asked";
}

}  // namespace
}  // namespace spn
