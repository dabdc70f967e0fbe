#pragma once
#include <glm/glm.hpp>

namespace spn {

class Mesh;
struct RaycastHit;

// The texture coordinate where a ray hit a mesh collider: the uv of the triangle hit,
// interpolated at the hit point. False for other shapes and convex mesh colliders (they report
// no triangle) and for meshes without uv.
bool HitTextureCoord(const RaycastHit& hit, glm::vec2& uv);

// The uv of `mesh` at `localPoint` on its triangle `triangle` (three indices from 3 * triangle),
// by the point's barycentric weights; a point off the triangle is taken to the nearest place in
// it. False for a triangle out of range, a degenerate one or a mesh without uv.
bool TriangleTextureCoord(const Mesh& mesh, int triangle, const glm::vec3& localPoint, glm::vec2& uv);

}  // namespace spn
