#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "packages/paint/PaintCanvas.hpp"

namespace spn {

class Material;
struct RaycastHit;

// Makes its object's mesh paintable: a texture of its own (`textureWidth` x `textureHeight`,
// filled with `initialColor`) becomes the main texture of material slot `materialSlot` of the
// MeshRenderer on this object, through a copy of that material so other objects sharing it
// keep their look. Paint goes into the texture on the CPU, through canvas() or PaintAt, at
// texture coordinates that a spray finds on this object's MeshCollider. Its counts (see
// CoverageCounter) take only the texels under the uv triangles of the slot's submesh, the ones
// the mesh shows, so a panel that fills half its texture can still be painted all over.
// The texture is made when the object first wakes (so scene fields apply) or on first use.
class PaintableMesh final : public Component {
public:
    int textureWidth = 512;
    int textureHeight = 512;
    int materialSlot = 0;
    glm::vec4 initialColor{1.0f};

    // Sides beyond this are refused: the texture lives on the CPU and on the GPU.
    static constexpr int kMaxTextureSide = 4096;

    bool WantsUpdates() const override { return false; }
    void Awake() override;

    // The texture made again from the fields above and put in the slot; the paint is lost.
    void Rebuild();
    // Every texel back to `initialColor`.
    void ClearPaint();

    PaintCanvas& canvas();
    const std::shared_ptr<Texture>& texture();

    // The texture coordinate of a ray hit on this object's mesh collider; false for a hit
    // elsewhere or one without a triangle.
    bool TextureCoordOf(const RaycastHit& hit, glm::vec2& uv) const;
    // A round spot `diameter` texels across at a texture coordinate; returns texels changed.
    int64_t PaintAt(const glm::vec2& uv, float diameter, const glm::vec4& colour, float opacity = 1.0f);

private:
    void ShowInSlot();

    PaintCanvas canvas_;
    std::shared_ptr<Material> shownBy_;  // the material copy that carries the texture
    bool built_ = false;
};

}  // namespace spn
