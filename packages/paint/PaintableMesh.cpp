/*
 * Gives an object its own paint texture and shows it through the renderer. Rebuild makes the
 * texture, hands it to the canvas, narrows the counts to the texels the mesh uses and calls
 * ShowInSlot to put it in the material slot. ClearPaint, texture() and PaintAt reach the canvas
 * through canvas(), which builds on first use, so they also work before Awake. For a ray hit,
 * TextureCoordOf gives the uv that PaintAt then takes.
 */
#include "packages/paint/PaintableMesh.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "packages/paint/HitTextureCoord.hpp"
#include "packages/paint/UvArea.hpp"

namespace spn {
namespace {

// Returns the nearest allowed side, so 0 becomes 1 and 5000 becomes 4096, with a warning. The
// field itself keeps the value it was given.
int CheckedSide(int side, const char* what, const std::string& object) {
    if (side >= 1 && side <= PaintableMesh::kMaxTextureSide) return side;
    const int fixed = std::clamp(side, 1, PaintableMesh::kMaxTextureSide);
    LogWarning("PaintableMesh on " + object + ": " + what + " " + std::to_string(side) + " is outside 1.." +
               std::to_string(PaintableMesh::kMaxTextureSide) + "; using " + std::to_string(fixed));
    return fixed;
}

}  // namespace

void PaintableMesh::Awake() {
    // An earlier call to canvas() may have built the texture and painted on it; building again
    // would lose that paint.
    if (!built_) Rebuild();
}

void PaintableMesh::Rebuild() {
    built_ = true;
    const int w = CheckedSide(textureWidth, "textureWidth", name());
    const int h = CheckedSide(textureHeight, "textureHeight", name());
    auto made = Texture::Create(w, h, initialColor);
    // Paint stops at the texture's edge rather than bleeding across to the opposite side.
    made->wrap = TextureWrap::Clamp;
    canvas_.SetTexture(std::move(made));
    // Only what the mesh shows counts: its slot's uv may cover a part of the texture.
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    // Has to follow SetTexture, which clears the area, and has to use the checked sides, since an
    // area of another size is dropped. A mesh without uv gives an empty area, so all texels count.
    if (filter && filter->mesh) canvas_.SetCountedArea(TexelsUnderUv(*filter->mesh, materialSlot, w, h));
    ShowInSlot();
}

// A missing renderer or material only costs the display: the canvas is already set up, so painting
// and counting go on.
void PaintableMesh::ShowInSlot() {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) {
        LogWarning("PaintableMesh on " + name() + ": no MeshRenderer on the object, so the paint is not seen");
        return;
    }
    if (materialSlot < 0 || materialSlot >= static_cast<int>(renderer->materials.size()) ||
        !renderer->materials[static_cast<size_t>(materialSlot)]) {
        LogWarning("PaintableMesh on " + name() + ": material slot " + std::to_string(materialSlot) +
                   " is empty or missing (the renderer has " + std::to_string(renderer->materials.size()) +
                   "), so the paint is not seen");
        return;
    }
    auto& slot = renderer->materials[static_cast<size_t>(materialSlot)];
    // After an earlier build the slot already holds this object's copy, so only its texture is
    // replaced; cloning again would copy the copy and add to its name. If another material has
    // been put in the slot, that one is cloned instead.
    if (slot != shownBy_) {
        shownBy_ = slot->Clone();
        shownBy_->name = slot->name + " (painted)";
        slot = shownBy_;
    }
    shownBy_->SetTexture(canvas_.texture());
}

void PaintableMesh::ClearPaint() { canvas().Fill(initialColor); }

PaintCanvas& PaintableMesh::canvas() {
    if (!built_) Rebuild();
    return canvas_;
}

const std::shared_ptr<Texture>& PaintableMesh::texture() { return canvas().texture(); }

bool PaintableMesh::TextureCoordOf(const RaycastHit& hit, glm::vec2& uv) const {
    const Collider* collider = hit.collider.Get();
    // The collider must sit on this very object; a hit on a child's collider is refused, as its uv
    // belongs to another mesh.
    if (!collider || &collider->gameObject() != &gameObject()) return false;
    return HitTextureCoord(hit, uv);
}

int64_t PaintableMesh::PaintAt(const glm::vec2& uv, float diameter, const glm::vec4& colour, float opacity) {
    PaintCanvas& target = canvas();
    // PaintDisc works in texels, so uv (0.5, 0.25) on a 512 x 256 texture becomes (256, 64).
    // Diameter is in texels already and is only halved.
    const glm::vec2 size(static_cast<float>(target.width()), static_cast<float>(target.height()));
    return target.PaintDisc(uv * size, diameter * 0.5f, colour, opacity);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::PaintableMesh, [](spn::TypeBuilder<spn::PaintableMesh>& t) {
    using spn::PaintableMesh;
    t.Field("textureWidth", &PaintableMesh::textureWidth);
    t.Field("textureHeight", &PaintableMesh::textureHeight);
    t.Field("materialSlot", &PaintableMesh::materialSlot);
    t.Field("initialColor", &PaintableMesh::initialColor);
    t.Operation("ClearPaint", &PaintableMesh::ClearPaint);
})
