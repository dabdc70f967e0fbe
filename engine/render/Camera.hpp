#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/math/Ray.hpp"
#include "engine/reflect/EnumNames.hpp"

namespace spn {

class World;

// What a camera paints before drawing its objects.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
constexpr auto EnumNames(CameraClearFlags) {
    return std::to_array<EnumName<CameraClearFlags>>({
        {"Skybox", CameraClearFlags::Skybox},
        {"SolidColor", CameraClearFlags::SolidColor},
        {"Depth", CameraClearFlags::Depth},
        {"Nothing", CameraClearFlags::Nothing},
    });
}

// A perspective view of the world, drawn into a part of the screen. Coordinates:
// - screen points are pixels from the bottom-left corner of the screen, y up; z is the
//   distance in front of the camera in world units (along its forward axis);
// - viewport points run 0..1 across this camera's rect, (0,0) bottom left; z as above.
// The screen size comes from the world's PlatformServices. Projections use the camera's
// world position and rotation; its scale is ignored.
class Camera final : public Component {
public:
    static constexpr int kLayerCount = 32;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;  // bit n set: objects on layer n are drawn (-1: all layers)
    // Per-layer draw distance in world units from the camera; 0 means the far clip plane.
    std::array<float, kLayerCount> layerCullDistances{};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y, width, height in 0..1 of the screen
    float depth = 0.0f;                      // cameras draw in ascending depth; the highest lands on top
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // the clear colour for SolidColor (and the sky)

    bool WantsUpdates() const override { return false; }
    // A camera that is on is one of its world's CameraSet.
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera on an active object tagged "MainCamera", in hierarchy order; null if none.
    static Camera* Main(World& world);
    // Every enabled camera on an active object, in drawing order (ascending depth; ties keep hierarchy order).
    static std::vector<Camera*> AllCameras(World& world);

    // --- culling ---
    bool DrawsLayer(int layer) const;          // the culling mask has the layer's bit
    float LayerCullDistance(int layer) const;  // the effective distance: the entry, or the far plane when 0
    // Whether an object on `layer` at `worldPoint` passes the mask and its layer's distance.
    bool DrawsAt(int layer, const glm::vec3& worldPoint) const;
    // Copies up to 32 entries (missing ones become 0); for scene files and code alike.
    void SetLayerCullDistances(const std::vector<float>& distances);
    std::vector<float> LayerCullDistancesList() const;

    // --- screen ---
    glm::ivec2 ScreenSize() const;  // from the platform, at least 1x1
    glm::vec4 PixelRect() const;    // the viewport rect in pixels: x, y, width, height
    float Aspect() const;           // width / height of the pixel rect

    // --- matrices (left-handed; clip depth -1..1 as OpenGL expects) ---
    glm::mat4 WorldToCameraMatrix() const;  // view
    glm::mat4 CameraToWorldMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const;

    // --- projections ---
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToWorldPoint(float x, float y, float depth) const { return ScreenToWorldPoint({x, y, depth}); }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // A ray from the near plane through the point (z of the point is ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;
};

}  // namespace spn
