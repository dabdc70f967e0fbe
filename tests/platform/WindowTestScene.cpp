/*
 * Opens a test's window, reads the drawn picture back and judges its colours. A test opens the
 * host first, then calls DrawAndRead, or ReadDrawn alone after its own draw. Points from ScreenOf
 * can go to ColourAt, whose result suits the hue checks and Near.
 */
#include "tests/platform/WindowTestScene.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/gl/FramebufferReadback.hpp"
#include "platform/window/Window.hpp"

namespace spn::test {

std::unique_ptr<WindowHost> OpenTestWindow(World& world, WindowOptions options) {
    options.title = "Spannerfield test";
    options.vsync = false;
    auto host = std::make_unique<WindowHost>(options, 0.02f);
    if (!host->Open(world)) return nullptr;
    return host;
}

Pixels DrawAndRead(WindowHost& host, World& world) {
    host.Draw(world);
    return ReadDrawn(host);
}

Pixels ReadDrawn(WindowHost& host) {
    const glm::ivec2 size = host.window()->DrawableSize();
    Pixels picture = gl::ReadBackBuffer(size.x, size.y);
    // SPN_TEST_PICTURES=<folder> keeps every picture a test looked at, to see what it saw.
    if (const char* folder = std::getenv("SPN_TEST_PICTURES")) {
        // GoogleTest gives null here outside a running test, so with the folder set this must be
        // called from within one.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Counts on through the whole process, so several pictures of one test get different
        // names.
        static int counter = 0;
        WritePng(std::filesystem::path(folder) / (std::string(test->test_suite_name()) + "." + test->name() + "." +
                                                  std::to_string(counter++) + ".png"),
                 picture);
    }
    return picture;
}

std::filesystem::path PicturePath(const std::filesystem::path& scratch, const std::string& name) {
    const char* folder = std::getenv("SPN_TEST_PICTURES");
    return (folder ? std::filesystem::path(folder) : scratch) / name;
}

glm::vec3 ColourAt(const Pixels& picture, glm::vec2 screenPoint) {
    const int x = std::clamp(static_cast<int>(screenPoint.x), 0, picture.width - 1);
    // Screen y grows upwards but rows run top down: at height 720, y 0 reads row 719, and y 720
    // gives -1, clamped to row 0.
    const int y = std::clamp(picture.height - 1 - static_cast<int>(screenPoint.y), 0, picture.height - 1);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) *
                     static_cast<size_t>(picture.channels);
    return glm::vec3(picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2]) / 255.0f;
}

glm::vec2 ScreenOf(const Camera& camera, const glm::vec3& world) { return glm::vec2(camera.WorldToScreenPoint(world)); }

namespace {
// The 0.15 floor rejects near-black, where ratios mean little. With both others at 0.3, the lead
// must pass 0.56.
bool Leads(float lead, float a, float b) { return lead > 0.15f && lead > a * 1.8f + 0.02f && lead > b * 1.8f + 0.02f; }
}  // namespace

bool IsReddish(const glm::vec3& c) { return Leads(c.r, c.g, c.b); }
bool IsGreenish(const glm::vec3& c) { return Leads(c.g, c.r, c.b); }
bool IsBluish(const glm::vec3& c) { return Leads(c.b, c.r, c.g); }
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

}  // namespace spn::test
