/*
 * Opens real windows on the virtual display and checks the host around the drawing: screenshots,
 * pausing in the background, the frame-time overlay and the device services it lends to the world.
 * Input is imitated by pushing events into SDL's own queue, and they take effect in the next
 * BeginFrame. A full frame is BeginFrame, Step with the host's FrameSeconds, then EndFrame. Some
 * tests silence the log on stderr and turn it on again at their end.
 */
#include <chrono>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/render/Texture.hpp"
#include "platform/host/FrameTimeOverlay.hpp"
#include "platform/render/GlRenderer.hpp"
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
    // The cube must be well above the middle row, 360, or its mirrored row in the last check could
    // still fall on it.
    EXPECT_GT(cube.y, 400.0f);
    EXPECT_TRUE(IsReddish(glm::vec3(picture->GetPixel(static_cast<int>(cube.x), static_cast<int>(cube.y)))));
    // This is the same column with the row counted from the other end; red here would mean that
    // the file was written upside down.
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
    // One frame begins before the window goes away, so the next frame's time spans the absence.
    ASSERT_TRUE(host.BeginFrame(world));

    LogCapture log;
    SDL_Event away{};
    away.type = SDL_WINDOWEVENT;
    away.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&away);
    // BeginFrame holds this thread until the window is back, so the restoring event has to come
    // from another one. SDL_PushEvent may be called from any thread.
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
    // The window was away for about 0.4 seconds, so a frame time under 0.2 shows that this time
    // was left out.
    EXPECT_LT(host.FrameSeconds(), 0.2f);
    LogToStderr(true);
}

// F3 shows and hides the frame-time overlay; a rate of its own turns vsync off.
TEST(WindowHost, F3TogglesTheFrameTimeOverlay) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    LogToStderr(false);
    World world;
    WindowOptions options;
    options.vsync = true;
    WindowHost host(options, 0.02f, 0);
    ASSERT_TRUE(host.Open(world));
    EXPECT_FALSE(host.window()->vsync());
    // Only key-downs are pushed, with no release between them; their repeat field stays 0, so the
    // second still counts as a new press.
    const auto pressF3 = [] {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F3;
        SDL_PushEvent(&key);
    };
    EXPECT_FALSE(host.overlay().shown());
    pressF3();
    // One press must toggle once: the overlay has to stay shown over all 20 frames, which also
    // draws it repeatedly.
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(host.BeginFrame(world));
        world.Step(host.FrameSeconds());
        host.EndFrame(world);
    }
    EXPECT_TRUE(host.overlay().shown());
    pressF3();
    // BeginFrame alone is enough to handle the key, so the overlay is hidden before anything more
    // is drawn.
    ASSERT_TRUE(host.BeginFrame(world));
    EXPECT_FALSE(host.overlay().shown());
    host.Close(world);
    LogToStderr(true);
}

// The overlay's panel darkens the top left corner and its text is drawn on it.
TEST(FrameTimeOverlay, DrawsAPanelWithTheFrameTimesInTheTopLeftCorner) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    World world;
    auto host = OpenTestWindow(world);
    ASSERT_TRUE(host);
    AddCamera(world, {0, 0, -10}, {1, 1, 1, 1});
    world.Step(0.02f);
    FrameTimeOverlay overlay;
    for (int i = 0; i < 30; ++i) overlay.AddFrame(1.0 / 60.0);
    // A new overlay starts hidden, so one toggle shows it.
    overlay.Toggle();
    // The scene is drawn first and the overlay over it, both before the pixels are read; in the
    // other order the white clear would cover the panel.
    host->Draw(world);
    const glm::ivec2 size = host->window()->DrawableSize();
    overlay.Draw(size, host->renderer()->gpu());
    const Pixels picture = ReadDrawn(*host);
    // Turns a row counted from the top into one from the bottom: in a window 720 high, row 34
    // becomes 720 - 1 - 34 = 685.
    const auto at = [&](int x, int yFromTop) {
        return ColourAt(picture, {static_cast<float>(x), static_cast<float>(size.y - 1 - yFromTop)});
    };
    EXPECT_LT(at(12, 34).r, 0.6f) << "the panel, over the white clear";
    EXPECT_GT(at(size.x / 2, size.y / 2).r, 0.9f) << "the rest as the camera cleared it";
    // Counts bright pixels in a strip 320 wide and 24 high. The panel itself was found darker than
    // 0.6 in red, so what passes 0.7 there is text.
    int lit = 0;
    for (int x = 10; x < 330; ++x)
        for (int y = 10; y < 34; ++y) lit += at(x, y).r > 0.7f && at(x, y).g > 0.7f;
    EXPECT_GT(lit, 20) << "light text on the dark panel";
    // The overlay's GL objects are released by hand while the host's window and its context still
    // exist.
    overlay.ReleaseGl();
}

TEST(WindowHost, OffersTheDeviceServicesAndPhoneMode) {
    SPN_RUN_ON_VIRTUAL_DISPLAY();
    LogToStderr(false);
    World world;
    WindowOptions options;
    options.vsync = false;
    options.mobile = true;
    // The size differs from the 1280x720 display, so the check on ScreenSize shows that the
    // services report the window and not the whole screen.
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
    // The sense is reversed: keeping the display awake means that SDL's screen saver is off.
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_FALSE);
    services.SetKeepDisplayAwake(false);
    EXPECT_EQ(SDL_IsScreenSaverEnabled(), SDL_TRUE);
    services.SetAudioPaused(true);
    EXPECT_TRUE(services.AudioPaused());
    services.SetCursorLocked(true);
    EXPECT_TRUE(services.CursorLocked());
    // The lock is checked twice, in the service's own answer and in SDL's relative mouse mode, so
    // neither can change without the other.
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
    services.SetCursorLocked(false);
    EXPECT_FALSE(services.CursorLocked());
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    LogCapture log;
    services.OpenURL("");
    EXPECT_TRUE(log.Contains("platform: asked to open an empty address"));

    host.Close(world);
    // The world is asked for its services again, because Close puts others in place and the
    // reference taken above belongs to the host's.
    EXPECT_FALSE(world.platform().IsMobile());  // back to the recording services
    LogToStderr(true);
}

}  // namespace
}  // namespace spn::test
