#include "packages/paint/HitTextureCoord.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/render/Mesh.hpp"

namespace spn {

bool TriangleTextureCoord(const Mesh& mesh, int triangle, const glm::vec3& localPoint, glm::vec2& uv) {
    if (triangle < 0 || triangle >= mesh.triangleCount()) return false;
    const size_t first = static_cast<size_t>(triangle) * 3;
    uint32_t index[3];
    for (int k = 0; k < 3; ++k) {
        index[k] = mesh.indices[first + static_cast<size_t>(k)];
        if (index[k] >= mesh.vertices.size() || index[k] >= mesh.uv.size()) return false;
    }
    const glm::vec3 a = mesh.vertices[index[0]];
    const glm::vec3 e0 = mesh.vertices[index[1]] - a;
    const glm::vec3 e1 = mesh.vertices[index[2]] - a;
    const glm::vec3 p = localPoint - a;
    const float d00 = glm::dot(e0, e0);
    const float d01 = glm::dot(e0, e1);
    const float d11 = glm::dot(e1, e1);
    const float d20 = glm::dot(p, e0);
    const float d21 = glm::dot(p, e1);
    const float denominator = d00 * d11 - d01 * d01;
    // Relative to the edges' lengths, so small triangles are fine and only slivers are refused.
    if (!(denominator > 1e-7f * d00 * d11) || !(d00 * d11 > 0.0f)) return false;
    // Weights of the second and third corners; a hit on an edge may land a hair outside.
    float v = (d11 * d20 - d01 * d21) / denominator;
    float w = (d00 * d21 - d01 * d20) / denominator;
    if (!std::isfinite(v) || !std::isfinite(w)) return false;
    v = std::max(v, 0.0f);
    w = std::max(w, 0.0f);
    if (v + w > 1.0f) {
        const float sum = v + w;
        v /= sum;
        w /= sum;
    }
    const float u = 1.0f - v - w;
    uv = mesh.uv[index[0]] * u + mesh.uv[index[1]] * v + mesh.uv[index[2]] * w;
    return true;
}

bool HitTextureCoord(const RaycastHit& hit, glm::vec2& uv) {
    const auto* collider = dynamic_cast<const MeshCollider*>(hit.collider.Get());
    if (!collider || !collider->sharedMesh || hit.triangleIndex < 0) return false;
    // Barycentric weights survive any affine map, so the object's scale and pose can be undone
    // by one inverse transform.
    const glm::vec3 local = collider->transform().InverseTransformPoint(hit.point);
    return TriangleTextureCoord(*collider->sharedMesh, hit.triangleIndex, local, uv);
}

}  // namespace spn
