#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.hpp"
#include "platform/host/WindowHost.hpp"
#include "platform/image/PngFile.hpp"

namespace spn {
class Camera;
class MeshRenderer;
class Mesh;
}  // namespace spn

namespace spn::test {

// Objects for window tests, built in code.
Camera& AddCamera(World& world, const glm::vec3& position, const glm::vec4& background);
// A lit cube (or another mesh) with one material of this colour.
MeshRenderer& AddMesh(World& world, const char* name, std::shared_ptr<Mesh> mesh, const glm::vec4& colour,
                      const glm::vec3& position, float scale = 1.0f, int layer = 0);
void AddSun(World& world, const glm::vec3& eulerDegrees = glm::vec3(50.0f, -30.0f, 0.0f));

// The window of a test: 1280x720, no vsync, sound silent if there is no device.
std::unique_ptr<WindowHost> OpenTestWindow(World& world, WindowOptions options = {});

// Draws the world and reads the picture back (rows top down).
Pixels DrawAndRead(WindowHost& host, World& world);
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
