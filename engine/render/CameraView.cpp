/*
 * Takes a snapshot of a camera's matrices, axes, pixel viewport and frustum planes, then tests
 * boxes against it. The mask and layer distances are still read through the stored camera pointer,
 * so the camera must outlive the view.
 */
#include "engine/render/CameraView.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

namespace spn {

CameraView CameraView::Of(const Camera& camera) {
    CameraView v;
    v.camera = &camera;
    v.view = camera.WorldToCameraMatrix();
    v.projection = camera.ProjectionMatrix();
    v.viewProjection = v.projection * v.view;
    const Transform& t = camera.transform();
    v.position = t.Position();
    v.forward = t.Forward();
    v.right = t.Right();
    v.up = t.Up();
    const glm::vec4 r = camera.PixelRect();
    v.viewport = glm::ivec4(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                            static_cast<int>(std::lround(r.z)), static_cast<int>(std::lround(r.w)));
    // Gribb-Hartmann: the planes are sums and differences of the rows of the matrix.
    const glm::mat4 m = glm::transpose(v.viewProjection);
    // Clip space keeps -w <= x <= w, so row 3 plus or minus row 0 bounds x; the next pairs bound y
    // and z.
    v.planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& p : v.planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return v;
}

bool CameraView::MaySee(const Bounds& bounds) const {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // The box's half-width along the normal: with normal (1, 0, 0) and extents x of 2, a box
        // is rejected only when its centre lies more than 2 outside.
        const float reach = glm::dot(glm::abs(n), bounds.extents);
        if (glm::dot(n, bounds.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

bool CameraView::Draws(int layer, const Bounds& bounds) const {
    if (!camera->DrawsLayer(layer)) return false;
    // Layer distances measure to the nearest point of the box, so large objects do not pop out early.
    const glm::vec3 nearest = glm::clamp(position, bounds.min(), bounds.max());
    if (glm::distance(position, nearest) > camera->LayerCullDistance(layer)) return false;
    return MaySee(bounds);
}

}  // namespace spn
