#pragma once
#include <cstdint>
#include <vector>

namespace spn {

class Mesh;

// The texels of a `width` x `height` texture that a submesh shows: one byte a texel (row 0 at
// the bottom, as textures are), 1 where the texel's centre lies in one of the submesh's uv
// triangles (edges included), 0 elsewhere. Empty when the mesh has no uv or no such submesh.
std::vector<uint8_t> TexelsUnderUv(const Mesh& mesh, int subMesh, int width, int height);

}  // namespace spn
