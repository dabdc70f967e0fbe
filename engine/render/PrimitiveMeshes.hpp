#pragma once
#include <memory>
#include <string_view>

#include "engine/render/Mesh.hpp"

namespace spn {

// Whole: one submesh, drawn with the renderer's first material. Split: a submesh per part of
// the shape, each drawn with its own material slot (a panel's face, a can's lid).
enum class ShapeParts { Whole, Split };

// Shapes built in code, centred on the origin, with normals and uv. Sizes follow what scenes
// expect of primitives: the cube and quad are 1 unit, the sphere 1 unit across, the cylinder
// and capsule 2 units tall and 1 across, the plane 10x10 units.
std::shared_ptr<Mesh> MakeCube(ShapeParts parts = ShapeParts::Whole);  // 24 vertices, 12 triangles;
                                                                       // parts: faces +X, -X, +Y, -Y, +Z, -Z
std::shared_ptr<Mesh> MakeSphere(int longitudeSegments = 24, int latitudeRings = 16);
// Side, top and bottom caps; as parts in that order.
std::shared_ptr<Mesh> MakeCylinder(int segments = 24, ShapeParts parts = ShapeParts::Whole);
std::shared_ptr<Mesh> MakeCapsule(int segments = 24, int capRings = 8);
std::shared_ptr<Mesh> MakePlane(int cellsPerSide = 10);  // in XZ, facing +Y
std::shared_ptr<Mesh> MakeQuad();                        // in XY, facing -Z (towards a camera looking +Z)

// "builtin:cube", "builtin:sphere", "builtin:cylinder", "builtin:capsule", "builtin:plane",
// "builtin:quad", and in parts "builtin:cube/parts", "builtin:cylinder/parts": a fresh mesh
// with `path` set to the name; null for another name.
std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name);
constexpr std::string_view kBuiltinPrefix = "builtin:";

}  // namespace spn
