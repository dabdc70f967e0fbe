/*
 * Rasterises a submesh's uv triangles into a mask of one byte a texel. TexelsUnderUv scales each
 * triangle from uv to texel units and Mark sets the texels whose centres it covers. Overlapping
 * triangles write the same 1, so a shared texel still counts once. Parts outside 0..1 are clipped
 * away, not wrapped round.
 */
#include "packages/paint/UvArea.hpp"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Mesh.hpp"

namespace spn {
namespace {

// Twice the signed area of (a, b, p): which side of a->b the point is on.
float Side(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    // Positive when p lies counter-clockwise of a->b with y up: (0,0), (4,0), (0,4) gives 16,
    // twice the area of 8.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void Mark(glm::vec2 a, glm::vec2 b, glm::vec2 c, int width, int height, std::vector<uint8_t>& out) {
    const float area = Side(a, b, c);
    // Corners that are NaN or infinite have to be turned away before the casts to int below.
    if (area == 0.0f || !std::isfinite(area)) return;
    if (area < 0.0f) std::swap(b, c);  // one winding for the tests below
    const glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    // Texels whose centre (i + 0.5, j + 0.5) can fall in the box, clipped to the texture.
    const int i0 = static_cast<int>(std::clamp(std::ceil(lo.x - 0.5f), 0.0f, static_cast<float>(width)));
    // A box from x = 1.2 to 3.6 gives texels 1 to 3, with centres 1.5 to 3.5. A box off the
    // texture gives a first beyond the last, so nothing is visited.
    const int i1 = static_cast<int>(std::clamp(std::floor(hi.x - 0.5f), -1.0f, static_cast<float>(width - 1)));
    const int j0 = static_cast<int>(std::clamp(std::ceil(lo.y - 0.5f), 0.0f, static_cast<float>(height)));
    const int j1 = static_cast<int>(std::clamp(std::floor(hi.y - 0.5f), -1.0f, static_cast<float>(height - 1)));
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const glm::vec2 p(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
            // Zero counts as inside, so a centre right on an edge shared by two triangles is not
            // lost between them.
            if (Side(a, b, p) >= 0.0f && Side(b, c, p) >= 0.0f && Side(c, a, p) >= 0.0f)
                out[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)] = 1;
        }
}

}  // namespace

std::vector<uint8_t> TexelsUnderUv(const Mesh& mesh, int subMesh, int width, int height) {
    const std::span<const uint32_t> indices = mesh.SubMeshIndices(subMesh);
    // An empty result makes PaintCanvas count the whole texture, unlike a mask of zeros, which
    // would count nothing.
    if (mesh.uv.size() != mesh.vertices.size() || indices.empty() || width <= 0 || height <= 0) return {};
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    // The bound ignores one or two leftover indices at the end; a triangle with an index out of
    // range is skipped and the rest still count.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= mesh.uv.size() || indices[t + 1] >= mesh.uv.size() || indices[t + 2] >= mesh.uv.size())
            continue;
        Mark(mesh.uv[indices[t]] * size, mesh.uv[indices[t + 1]] * size, mesh.uv[indices[t + 2]] * size, width, height,
             out);
    }
    return out;
}

}  // namespace spn
