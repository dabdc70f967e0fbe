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

// The game binary itself in a window: a scene file, a few frames, the screenshot of its flag.
TEST(WindowedApp, RunsFramesInAWindowAndSavesTheScreenshot) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    TempFolder folder;
    const auto shot = PicturePath(folder.path, "windowed_app.png");
    const std::string command = std::string("'") + SPN_APP_BINARY + "' --scene-file '" +
                                Fixture("window/hud_only.json").string() +
                                "' --frames 5 --window 800x600 --screenshot '" + shot.string() + "' --data-dir '" +
                                (folder.path / "data").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    std::string error;
    const auto picture = LoadTextureFile(shot, &error);
    ASSERT_TRUE(picture) << error << "\n" << output;
    EXPECT_EQ(picture->width, 800);
    EXPECT_EQ(picture->height, 600);
    EXPECT_TRUE(Near(glm::vec3(picture->GetPixel(400, 50)), {1.0f, 0x80 / 255.0f, 0.0f}));
    EXPECT_TRUE(Near(glm::vec3(picture->GetPixel(400, 400)), {0x20 / 255.0f, 0x40 / 255.0f, 0xA0 / 255.0f}));
}

}  // namespace
}  // namespace spn::test
