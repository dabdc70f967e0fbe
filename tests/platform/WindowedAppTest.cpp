#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Texture.hpp"
#include "support/Fixtures.hpp"
#include "support/TempFolder.hpp"
#include "tests/platform/VirtualDisplay.hpp"
#include "tests/platform/WindowTestScene.hpp"

namespace spn::test {
namespace {

struct GameRun {
    int exitCode = -1;  // -1: the game did not exit by itself
    std::string output;
};

// The game binary in a window with these flags (paths quoted by the caller), its data in `folder`.
GameRun RunGame(const std::string& flags, const TempFolder& folder) {
    const std::string command =
        std::string("'") + SPN_APP_BINARY + "' " + flags + " --data-dir '" + (folder.path / "data").string() + "' 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// The game binary itself in a window: a scene file, a few frames, the screenshot of its flag.
TEST(WindowedApp, RunsFramesInAWindowAndSavesTheScreenshot) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    TempFolder folder;
    const auto shot = PicturePath(folder.path, "windowed_app.png");
    const GameRun run = RunGame("--scene-file '" + Fixture("window/hud_only.json").string() +
                                    "' --frames 5 --window 800x600 --screenshot '" + shot.string() + "'",
                                folder);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string& output = run.output;

    std::string error;
    const auto picture = LoadTextureFile(shot, &error);
    ASSERT_TRUE(picture) << error << "\n" << output;
    EXPECT_EQ(picture->width, 800);
    EXPECT_EQ(picture->height, 600);
    EXPECT_TRUE(Near(glm::vec3(picture->GetPixel(400, 50)), {1.0f, 0x80 / 255.0f, 0.0f}));
    EXPECT_TRUE(Near(glm::vec3(picture->GetPixel(400, 400)), {0x20 / 255.0f, 0x40 / 255.0f, 0xA0 / 255.0f}));
}

// The window system's first pointer motion comes in the first frames; a script's first tap,
// made at once, must still land where the script put it.
TEST(WindowedApp, AScriptOwnsThePointerFromItsFirstFrame) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    TempFolder folder;
    const auto script = Fixture("../scripts/menu.script");
    const GameRun run = RunGame(
        "--scene-file '" + Fixture("automation/menu.json").string() + "' --script '" + script.string() + "'", folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace spn::test
