#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.hpp"
#include "platform/host/WindowHost.hpp"
#include "platform/image/PngFile.hpp"
#include "tests/engine/render/RenderTestKit.hpp"

namespace spn::test {

// The window of a test: 1280x720, no vsync, sound silent if there is no device.
std::unique_ptr<WindowHost> OpenTestWindow(World& world, WindowOptions options = {});

// Draws the world and reads the picture back (rows top down).
Pixels DrawAndRead(WindowHost& host, World& world);
// Reads back what has been drawn so far (rows top down).
Pixels ReadDrawn(WindowHost& host);
// Where a test saves a picture: the SPN_TEST_PICTURES folder when set (to look at it
// afterwards), else `scratch`.
std::filesystem::path PicturePath(const std::filesystem::path& scratch, const std::string& name);
// The colour at a screen point (pixels, bottom-left origin), 0..1.
glm::vec3 ColourAt(const Pixels& picture, glm::vec2 screenPoint);
// Where a world point lands on screen through this camera.
glm::vec2 ScreenOf(const Camera& camera, const glm::vec3& world);

// True when the colour is clearly this hue: its channel leads the other two by a margin.
bool IsReddish(const glm::vec3& c);
bool IsGreenish(const glm::vec3& c);
bool IsBluish(const glm::vec3& c);
bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance = 0.03f);

}  // namespace spn::test
