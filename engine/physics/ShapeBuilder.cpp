/*
 * Turns collider descriptions into Bullet shapes, together with a volume and an offset that place
 * and weigh them. BuildShape computes boxes, spheres and capsules directly and hands meshes to
 * BuildMesh, which checks the data, bakes the scale into a copy of the vertices, then makes either
 * a convex hull or a triangle tree. A refused mesh gives a result without a shape and a reason in
 * the error string, which must therefore not be null for mesh colliders.
 */
#include "engine/physics/ShapeBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/gtx/compatibility.hpp>
#include <string>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "engine/physics/BulletConvert.hpp"
#include "engine/render/Mesh.hpp"

namespace spn {

namespace {

constexpr float kMinExtent = 0.0005f;  // Bullet misbehaves with shapes of zero size
constexpr float kHullMargin = 0.005f;  // hulls grow by their margin; keep it small
constexpr float kPi = std::numbers::pi_v<float>;

float Largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

BuiltShape BuildMesh(const ColliderShape& desc, const glm::vec3& scale, bool convex, std::string* error) {
    BuiltShape out;
    const Mesh* mesh = desc.mesh;
    if (mesh == nullptr) {
        *error = "has no mesh";
        return out;
    }
    // The error texts start with a verb and name only the mesh, so the caller has to put the
    // collider's name in front.
    const size_t vertexCount = mesh->vertices.size();
    const std::string meshName = "\"" + (!mesh->path.empty() ? mesh->path : mesh->name) + "\"";
    if (vertexCount < 3 || mesh->indices.size() < 3) {
        *error = "has a mesh " + meshName + " without triangles";
        return out;
    }
    // Division drops an incomplete last triangle: 8 indices make 2 triangles, and only the first 6
    // indices are checked and used.
    const size_t triangleCount = mesh->indices.size() / 3;
    // Bullet reads vertices through these indices without checking them, so a bad one has to be
    // caught here. With 10 vertices, index 9 passes and index 10 is refused.
    for (size_t i = 0; i < triangleCount * 3; ++i)
        if (mesh->indices[i] >= vertexCount) {
            *error = "has a mesh " + meshName + " whose index " + std::to_string(i) + " is " +
                     std::to_string(mesh->indices[i]) + ", past its " + std::to_string(vertexCount) + " vertices";
            return out;
        }

    // The bounds start inverted, so the first vertex sets both of them.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    out.vertices.reserve(vertexCount * 3);
    for (const glm::vec3& v : mesh->vertices) {
        const glm::vec3 p = v * scale;
        // Bullet's hull builder crashes on NaN; a mesh made in code is not checked by its loader.
        if (!glm::all(glm::isfinite(p))) {
            *error = "has a mesh " + meshName + " with a vertex that is not a finite number";
            // A fresh result is returned because the vertices gathered so far are already in out.
            return BuiltShape{};
        }
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
    }
    // The volume is that of the bounding box, an upper estimate for the mesh. The minimum keeps
    // flat meshes above zero: a 2 by 3 quad without thickness counts as 2 * 3 * 0.0005 = 0.003.
    const glm::vec3 extent = glm::max(hi - lo, glm::vec3(kMinExtent));
    out.volume = extent.x * extent.y * extent.z;
    out.offset = ToBullet((lo + hi) * 0.5f);

    if (convex) {
        // Hull points relative to the box centre, so the offset carries the centre of mass.
        btConvexHullShape hull;
        for (size_t i = 0; i < vertexCount; ++i)
            hull.addPoint(btVector3(out.vertices[i * 3], out.vertices[i * 3 + 1], out.vertices[i * 3 + 2]) - out.offset,
                          false);
        // The points were added without refreshing the bounds, so they are computed once here
        // instead of once per point.
        hull.recalcLocalAabb();
        auto shape = std::make_unique<btConvexHullShape>();
        // A mesh of exactly 64 vertices still passes on all its points; from 65 on the reduced
        // hull supplies them.
        if (vertexCount > 64) {
            // Many points make every contact slower; the hull of a detailed mesh needs few.
            btShapeHull reduced(&hull);
            reduced.buildHull(hull.getMargin());
            for (int i = 0; i < reduced.numVertices(); ++i) shape->addPoint(reduced.getVertexPointer()[i], false);
        } else {
            for (int i = 0; i < hull.getNumPoints(); ++i) shape->addPoint(hull.getUnscaledPoints()[i], false);
        }
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        shape->setMargin(kHullMargin);
        out.shape = std::move(shape);
        // The hull holds its own copy of the points, so the scaled vertices are no longer needed.
        out.vertices.clear();
        return out;
    }

    // The triangles keep the vertices' own coordinates, so the box centre set above must not shift
    // them a second time.
    out.offset = btVector3(0, 0, 0);
    out.indices.reserve(triangleCount * 3);
    for (size_t i = 0; i < triangleCount * 3; ++i) out.indices.push_back(static_cast<int>(mesh->indices[i]));
    // Bullet keeps these pointers and copies nothing. Both vectors must be complete by now and
    // must not grow later; moving the result is fine, since a moved vector keeps its buffer.
    out.triangles = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangleCount), out.indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), out.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
    out.concave = true;
    return out;
}

}  // namespace

BuiltShape BuildShape(const ColliderShape& desc, const glm::vec3& scale, bool forceConvex, std::string* error) {
    const glm::vec3 s = glm::abs(scale);
    BuiltShape out;
    switch (desc.kind) {
        case ShapeKind::Box: {
            // Bullet takes half extents, so a size of 2 at scale 3 becomes 3 on that axis, and the
            // volume below needs the factor 8.
            const glm::vec3 half = glm::max(glm::abs(desc.size) * s * 0.5f, glm::vec3(kMinExtent));
            out.shape = std::make_unique<btBoxShape>(ToBullet(half));
            out.volume = 8.0f * half.x * half.y * half.z;
            break;
        }
        case ShapeKind::Sphere: {
            const float r = std::max(std::abs(desc.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            out.shape = std::make_unique<btSphereShape>(r);
            out.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ShapeKind::Capsule: {
            const int axis = std::clamp(desc.axis, 0, 2);
            // The radius follows the larger of the two scales across the axis, which keeps the
            // cross-section round.
            const float across = axis == 0 ? Largest(s.y, s.z) : axis == 1 ? Largest(s.x, s.z) : Largest(s.x, s.y);
            const float r = std::max(std::abs(desc.radius) * across, kMinExtent);
            // The described height includes both caps, while Bullet wants only the part between
            // them. Radius 0.5 and height 2 along y at scale (1, 2, 3) give r = 1.5 and a cylinder
            // of 4 - 3 = 1. A height below the diameter leaves a ball.
            const float cylinder = std::max(std::abs(desc.height) * s[axis] - 2.0f * r, 0.0f);
            if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ShapeKind::Mesh: {
            // Meshes get the signed scale, so a negative axis mirrors their vertices. This return
            // also skips the centre offset below.
            return BuildMesh(desc, scale, desc.convex || forceConvex, error);
        }
    }
    // The signed scale is used here as well, so mirroring an object moves the centre to the other
    // side.
    out.offset = ToBullet(desc.center * scale);
    return out;
}

}  // namespace spn
