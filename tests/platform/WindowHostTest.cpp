#include <chrono>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/render/Texture.hpp"
#include "platform/window/Window.hpp"
#include "support/TempFolder.hpp"
#include "tests/platform/VirtualDisplay.hpp"
#include "tests/platform/WindowTestScene.hpp"

namespace spn::test {
namespace {

TEST(WindowHost, ScreenshotWritesThePictureTopDown) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    Camera& camera = AddCamera(world, {0, 0, -10}, {0.1f, 0.1f, 0.1f, 1});
    AddSun(world);
    AddMesh(world, "Up high", MakeCube(), {1, 0, 0, 1}, {0, 3, 0}, 1.5f);
    ASSERT_TRUE(host->BeginFrame(world));
    world.Step(host->FrameSeconds());
    host->EndFrame(world);

    TempFolder folder;
    const auto file = PicturePath(folder.path / "shots", "frame.png");
    ASSERT_TRUE(host->Screenshot(world, file));
    std::string error;
    auto picture = LoadTextureFile(file, &error);  // rows bottom-up, as screen points count
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, 1280);
    ASSERT_EQ(picture->height, 720);
    const glm::vec2 cube = ScreenOf(camera, {0, 3, 0});
    EXPECT_GT(cube.y, 400.0f);
    EXPECT_TRUE(IsReddish(glm::vec3(picture->GetPixel(static_cast<int>(cube.x), static_cast<int>(cube.y)))));
    EXPECT_FALSE(IsReddish(glm::vec3(picture->GetPixel(static_cast<int>(cube.x), 720 - static_cast<int>(cube.y)))));
}

TEST(WindowHost, NoFrameRunsWhileTheWindowIsAwayAndTheTimeAwayIsNotCounted) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    LogToStderr(false);
    World world;
    WindowOptions options;
    options.vsync = false;
    WindowHost host(options);  // measured frame times
    ASSERT_TRUE(host.Open(world));
    ASSERT_TRUE(host.BeginFrame(world));

    LogCapture log;
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&away);
    std::thread back([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&e);
    });
    ASSERT_TRUE(host.BeginFrame(world));  // returns only once the window is back
    back.join();
    EXPECT_TRUE(log.Contains("window: in the background; game time and sound stop"));
    EXPECT_TRUE(log.Contains("window: back; game time and sound resume"));
    EXPECT_FALSE(host.backgrounded());
    EXPECT_LT(host.FrameSeconds(), 0.2f);
    LogToStderr(true);
}

TEST(WindowHost, OffersTheDeviceServicesAndPhoneMode) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    LogToStderr(false);
    World world;
    WindowOptions options;
    options.vsync = false;
    options.mobile = true;
    options.width = 960;
    options.height = 540;
    WindowHost host(options, 0.02f);
    ASSERT_TRUE(host.Open(world));
    PlatformServices& services = world.platform();
    EXPECT_TRUE(services.IsMobile());
    EXPECT_TRUE(world.input().SimulateTouchWithMouse());
    EXPECT_EQ(services.ScreenSize(), glm::ivec2(960, 540));
    EXPECT_GT(services.ScreenDpi(), 0.0f);
    services.SetKeepDisplayAwake(true);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    services.SetKeepDisplayAwake(false);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    services.SetAudioPaused(true);
    EXPECT_TRUE(services.AudioPaused());
    services.SetCursorLocked(true);
    EXPECT_TRUE(services.CursorLocked());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
    services.SetCursorLocked(false);
    EXPECT_FALSE(services.CursorLocked());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    LogCapture log;
    services.OpenURL("");
    EXPECT_TRUE(log.Contains("platform: asked to open an empty address"));

    host.Close(world);
    EXPECT_FALSE(world.platform().IsMobile());  // back to the recording services
    LogToStderr(true);
}

}  // namespace
}  // namespace spn::test
