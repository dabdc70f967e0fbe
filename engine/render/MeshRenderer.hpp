#pragma once
#include "engine/render/Renderer.hpp"

namespace spn {

class Mesh;

// Draws the mesh of the MeshFilter on the same object with its material slots.
class MeshRenderer final : public Renderer {
public:
    // The mesh of the sibling MeshFilter; null without one.
    Mesh* mesh() const;
    Bounds WorldBounds() const override;
};

}  // namespace spn
