/*
 * Implements a camera's registration, culling tests and coordinate conversions. Enabling and
 * disabling keep the world's CameraSet current, and the static lookups read from that set.
 * Conversions chain through viewport space: screen points pass through the pixel rect, then
 * through the view's half-extents into camera space, and finally through the transform into the
 * world. The matrices and the point conversions compute the field of view separately, so their
 * limits must stay equal for drawing and picking to agree.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/CameraSet.hpp"

namespace spn {

void Camera::OnEnable() { world().Get<CameraSet>().Add(*this); }

void Camera::OnDisable() {
    // TryGet may return null; with no set there is nothing to leave.
    if (CameraSet* set = world().TryGet<CameraSet>()) set->Remove(*this);
}

Camera* Camera::Main(World& world) {
    const CameraSet* set = world.TryGet<CameraSet>();
    return set ? set->Main() : nullptr;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
    const CameraSet* set = world.TryGet<CameraSet>();
    return set ? set->Drawing() : std::vector<Camera*>{};
}

// --- culling ---

bool Camera::DrawsLayer(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return false;
    // The unsigned cast makes the shift plain bit selection: a mask of -1 becomes all ones, so
    // each valid layer yields 1.
    return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

float Camera::LayerCullDistance(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane;
    const float d = layerCullDistances[static_cast<size_t>(layer)];
    // An entry can only shorten the range: with a far plane of 1000, an entry of 50 gives 50,
    // while 5000 gives 1000.
    return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

bool Camera::DrawsAt(int layer, const glm::vec3& worldPoint) const {
    if (!DrawsLayer(layer)) return false;
    // This is straight-line distance, not depth along the view axis, so turning the camera does
    // not change the answer.
    return glm::distance(transform().Position(), worldPoint) <= LayerCullDistance(layer);
}

void Camera::SetLayerCullDistances(const std::vector<float>& distances) {
    // Clearing first makes entries beyond a shorter list fall back to the far plane instead of
    // keeping old values.
    layerCullDistances.fill(0.0f);
    const size_t n = std::min(distances.size(), layerCullDistances.size());
    std::copy_n(distances.begin(), n, layerCullDistances.begin());
}

std::vector<float> Camera::LayerCullDistancesList() const {
    return {layerCullDistances.begin(), layerCullDistances.end()};
}

// --- screen ---

glm::ivec2 Camera::ScreenSize() const { return glm::max(world().platform().ScreenSize(), glm::ivec2(1)); }

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 screen(ScreenSize());
    // The rect is clipped to the screen, as the viewport it becomes is.
    const float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
    // Both edges are clamped rather than the width: x -0.25 with width 0.5 on an 800-pixel screen
    // leaves 0 to 0.25, 200 pixels wide.
    const float x1 = math::Clamp01(rect.x + rect.z), y1 = math::Clamp01(rect.y + rect.w);
    return {x0 * screen.x, y0 * screen.y, std::max(0.0f, x1 - x0) * screen.x, std::max(0.0f, y1 - y0) * screen.y};
}

float Camera::Aspect() const {
    const glm::vec4 r = PixelRect();
    // A rect without height reports 1, which avoids a division by zero in the projection.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

// --- matrices ---

glm::mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse is built directly: move by the negated position, then rotate by the conjugate,
    // which inverts a rotation only for a unit quaternion.
    return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float fov = math::Clamp(fieldOfView, 0.01f, 179.0f) * math::Deg2Rad;
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // The far plane is kept beyond the near one, since equal planes would divide by zero in the
    // perspective matrix.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    return glm::perspectiveLH_NO(fov, Aspect(), nearPlane, farPlane);
}

glm::mat4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

// --- projections ---
// Done in camera space with the half-extents of the view at unit distance, rather than through
// the inverse projection, so a depth given in world units comes back exactly.

namespace {

glm::vec2 HalfExtentsAtUnitDistance(const Camera& camera) {
    // The clamp matches ProjectionMatrix. At 90 degrees tanHalf is 1, so at distance 10 the view
    // reaches 10 units up and down.
    const float tanHalf = std::tan(math::Clamp(camera.fieldOfView, 0.01f, 179.0f) * 0.5f * math::Deg2Rad);
    return {tanHalf * camera.Aspect(), tanHalf};
}

}  // namespace

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f));
    const glm::vec2 half = HalfExtentsAtUnitDistance(*this);
    // A point in the camera plane has no image; it lands at infinity like the projection would.
    const float z = std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
    const glm::vec2 ndc(local.x / (z * half.x), local.y / (z * half.y));
    // Scaling from -1..1 to 0..1, an ndc x of 0.25 becomes 0.625. The z returned is the signed
    // distance; behind the camera it is negative and x and y come out mirrored, so callers should
    // check its sign.
    return {(ndc + 1.0f) * 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec2 half = HalfExtentsAtUnitDistance(*this);
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // Reverses WorldToViewportPoint: multiplying by the depth restores the offsets it divided
    // away. A depth of 0 gives the camera's own position for any x and y.
    const glm::vec3 local(ndc.x * half.x * viewport.z, ndc.y * half.y * viewport.z, viewport.z);
    return glm::vec3(CameraToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec4 r = PixelRect();
    // An empty rect side yields 0 instead of dividing by zero.
    return {r.z > 0.0f ? (screen.x - r.x) / r.z : 0.0f, r.w > 0.0f ? (screen.y - r.y) / r.w : 0.0f, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec4 r = PixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const glm::vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane});
    // Any second depth would give the same direction; one unit farther keeps the difference well
    // scaled even when the far plane is distant.
    const glm::vec3 onFar = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane + 1.0f});
    return Ray(onNear, onFar - onNear);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Camera, [](spn::TypeBuilder<spn::Camera>& t) {
    using spn::Camera;
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("cullingMask", &Camera::cullingMask);
    // Goes through the accessor pair, so the fixed array is exchanged as a list that may be
    // shorter than 32 entries.
    t.Field("layerCullDistances", &Camera::LayerCullDistancesList, &Camera::SetLayerCullDistances);
    t.Field("rect", &Camera::rect);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
})
