/*
 * Makes the built-in shapes in code. The shape functions fill a Builder with vertices and
 * clockwise triangles, and Finish names the mesh, settles its submeshes and computes its bounds.
 * The sphere, the capsule and the cylinder's side are rows of rings that Revolve joins; the
 * cylinder's ends come from Cap. Shapes that can be split call EndPart between parts, and that
 * order becomes the order of the submeshes.
 */
#include "engine/render/PrimitiveMeshes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace spn {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    ShapeParts parts = ShapeParts::Whole;
    int partStart = 0;

    // Adds to all three arrays together, which keeps them at one entry per vertex as
    // Mesh::Validate asks, and returns the index to use in Triangle.
    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(t);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { mesh->indices.insert(mesh->indices.end(), {a, b, c}); }
    // Corners as seen from the front: bottom-left, top-left, top-right, bottom-right (clockwise).
    void Quad(uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) {
        Triangle(bl, tl, tr);
        Triangle(bl, tr, br);
    }
    // Closes the triangles added since the last part as a submesh of their own, when split.
    void EndPart() {
        const int end = static_cast<int>(mesh->indices.size());
        // An empty part adds no submesh. A whole shape records nothing here; EnsureSubMesh gives
        // it a single one in Finish.
        if (parts != ShapeParts::Split || end == partStart) return;
        mesh->subMeshes.push_back({partStart, end - partStart});
        partStart = end;
    }
    // Call it once and last: it moves the mesh out and leaves the builder without one. EndPart
    // runs first so that a split shape's last part is closed.
    std::shared_ptr<Mesh> Finish(std::string name) {
        EndPart();
        mesh->name = std::move(name);
        mesh->EnsureSubMesh();
        mesh->RecalculateBounds();
        return std::move(mesh);
    }
};

// A ring's point: angle 0 at +Z, growing towards -X, so that seen from outside the ring
// the angle (and u) increases to the right.
glm::vec3 RingDirection(float turn) {
    // A quarter turn, 0.25, gives (-1, 0, 0).
    const float a = turn * 2.0f * kPi;
    return {-std::sin(a), 0.0f, std::cos(a)};
}

// Rows of a surface of revolution from bottom to top: height, radius, normal's y and
// horizontal weights, and v. Consecutive rows are joined by quads.
struct Row {
    float y, radius, normalY, normalXZ, v;
};

// Each row has segments + 1 vertices. The last lies on the first but carries u = 1 instead of 0;
// sharing one vertex would run the texture backwards across the last column. Counting from `first`
// lets the surface join a mesh that already has vertices.
void Revolve(Builder& b, const std::vector<Row>& rows, int segments) {
    const uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (const Row& row : rows)
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 dir = RingDirection(u);
            const glm::vec3 normal = glm::normalize(dir * row.normalXZ + glm::vec3(0.0f, row.normalY, 0.0f));
            b.Vertex(dir * row.radius + glm::vec3(0.0f, row.y, 0.0f), normal, {u, row.v});
        }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t j = 0; j + 1 < rows.size(); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            // With 24 segments the stride is 25, so when `first` is 0 the first quad has the
            // corners 0, 25, 26 and 1.
            const uint32_t bl = first + j * stride + i;
            const uint32_t tl = bl + stride;
            // At a pole one half of the quad has no area; leave it out.
            if (rows[j + 1].radius > 0.0f) b.Triangle(bl, tl, tl + 1);
            if (rows[j].radius > 0.0f) b.Triangle(bl, tl + 1, bl + 1);
        }
}

void Cap(Builder& b, float y, float radius, bool top, int segments) {
    const glm::vec3 normal(0.0f, top ? 1.0f : -1.0f, 0.0f);
    // The cap has a ring of its own, since the side's vertices carry outward normals and a flat
    // end needs vertical ones.
    const uint32_t centre = b.Vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.mesh->vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 dir = RingDirection(static_cast<float>(i) / static_cast<float>(segments));
        b.Vertex(dir * radius + glm::vec3(0.0f, y, 0.0f), normal,
                 {0.5f - dir.x * 0.5f, 0.5f + dir.z * (top ? 0.5f : -0.5f)});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        // Seen from above the ring turns anticlockwise, seen from below clockwise.
        if (top)
            b.Triangle(centre, first + i + 1, first + i);
        else
            b.Triangle(centre, first + i, first + i + 1);
    }
}

}  // namespace

std::shared_ptr<Mesh> MakeCube(ShapeParts parts) {
    Builder b;
    b.parts = parts;
    // When split, this order is the order of the submeshes, and so of the material slots. Each
    // face gets four vertices of its own, 24 in all, because a shared corner could hold only one
    // normal and uv.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Seen from outside (looking along -n): up is +Y, or +Z for the top and bottom faces.
        const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // For the -Z face, (0, 1, 0) crossed with (0, 0, 1) gives +X. An up parallel to n would
        // give zero, hence the other up for top and bottom.
        const glm::vec3 right = glm::cross(up, -n);
        const glm::vec3 c = n * 0.5f;
        const uint32_t bl = b.Vertex(c - right * 0.5f - up * 0.5f, n, {0, 0});
        const uint32_t tl = b.Vertex(c - right * 0.5f + up * 0.5f, n, {0, 1});
        const uint32_t tr = b.Vertex(c + right * 0.5f + up * 0.5f, n, {1, 1});
        const uint32_t br = b.Vertex(c + right * 0.5f - up * 0.5f, n, {1, 0});
        b.Quad(bl, tl, tr, br);
        b.EndPart();
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> MakeSphere(int longitudeSegments, int latitudeRings) {
    const int segments = std::max(3, longitudeSegments);
    const int rings = std::max(2, latitudeRings);
    std::vector<Row> rows;
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        const float theta = v * kPi;  // from the bottom pole
        const float ny = -std::cos(theta), nxz = std::sin(theta);
        // The pole radii are set to exactly 0 because the sine of a float pi is not quite 0, and
        // Revolve finds the poles by testing the radius. With 4 rings, row 1 is at 45 degrees:
        // height about -0.354, radius about 0.354.
        rows.push_back({0.5f * ny, j == 0 || j == rings ? 0.0f : 0.5f * nxz, ny, nxz, v});
    }
    Builder b;
    Revolve(b, rows, segments);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MakeCylinder(int segments, ShapeParts parts) {
    segments = std::max(3, segments);
    Builder b;
    b.parts = parts;
    // The side is two rows at heights -1 and 1 with horizontal normals. When split, the submeshes
    // are side, top and bottom, the last one closed by Finish.
    Revolve(b, {{-1.0f, 0.5f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f, 1.0f}}, segments);
    b.EndPart();
    Cap(b, 1.0f, 0.5f, true, segments);
    b.EndPart();
    Cap(b, -1.0f, 0.5f, false, segments);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MakeCapsule(int segments, int capRings) {
    segments = std::max(3, segments);
    capRings = std::max(1, capRings);
    std::vector<Row> rows;
    auto add = [&](float theta, float centreY) {
        const float ny = -std::cos(theta), nxz = std::sin(theta);
        const float y = centreY + 0.5f * ny;
        // A radius this small is a pole and becomes exactly 0 for Revolve's test. v follows the
        // height, so the texture is not squeezed on the straight wall.
        rows.push_back({y, nxz < 1e-6f ? 0.0f : 0.5f * nxz, ny, nxz, (y + 1.0f) * 0.5f});
    };
    // Two half spheres, centred at -0.5 and 0.5. Each has its own equator row, and Revolve joins
    // those two into the wall. With capRings 1 the heights are -1, -0.5, 0.5 and 1, and v is 0,
    // 0.25, 0.75 and 1.
    for (int k = 0; k <= capRings; ++k) add(static_cast<float>(k) / capRings * kPi * 0.5f, -0.5f);
    for (int k = 0; k <= capRings; ++k) add(kPi * 0.5f + static_cast<float>(k) / capRings * kPi * 0.5f, 0.5f);
    Builder b;
    Revolve(b, rows, segments);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MakePlane(int cellsPerSide) {
    const int n = std::max(1, cellsPerSide);
    Builder b;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const glm::vec2 t(static_cast<float>(i) / n, static_cast<float>(j) / n);
            b.Vertex({t.x * 10.0f - 5.0f, 0.0f, t.y * 10.0f - 5.0f}, {0, 1, 0}, t);
        }
    // Seen from above with +Z up the view, +X is to the right.
    const uint32_t stride = static_cast<uint32_t>(n + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
            // With 10 cells per side the stride is 11: the cell at i = 3, j = 2 has the corners
            // 25, 36, 37 and 26.
            const uint32_t bl = j * stride + i;
            b.Quad(bl, bl + stride, bl + stride + 1, bl + 1);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    // The front faces -Z, so the quad is seen when looking along +Z.
    const glm::vec3 n(0, 0, -1);
    const uint32_t bl = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t tl = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    const uint32_t tr = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t br = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    b.Quad(bl, tl, tr, br);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name) {
    std::shared_ptr<Mesh> mesh;
    if (name == "builtin:cube")
        mesh = MakeCube();
    else if (name == "builtin:sphere")
        mesh = MakeSphere();
    else if (name == "builtin:cylinder")
        mesh = MakeCylinder();
    else if (name == "builtin:capsule")
        mesh = MakeCapsule();
    else if (name == "builtin:plane")
        mesh = MakePlane();
    else if (name == "builtin:quad")
        mesh = MakeQuad();
    else if (name == "builtin:cube/parts")
        mesh = MakeCube(ShapeParts::Split);
    else if (name == "builtin:cylinder/parts")
        mesh = MakeCylinder(24, ShapeParts::Split);
    // A name that matches no shape leaves the mesh null, which the mesh loader reports.
    if (mesh) mesh->path = std::string(name);
    return mesh;
}

}  // namespace spn
