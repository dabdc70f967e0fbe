#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/render/Bounds.hpp"
#include "engine/render/Material.hpp"

namespace spn {

enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };
constexpr auto EnumNames(ShadowCasting) {
    return std::to_array<EnumName<ShadowCasting>>({
        {"Off", ShadowCasting::Off},
        {"On", ShadowCasting::On},
        {"TwoSided", ShadowCasting::TwoSided},
        {"ShadowsOnly", ShadowCasting::ShadowsOnly},
    });
}

// What draws something on its object: material slots (one per submesh), shadow flags.
// Drawn while it is enabled and its object is active, on the object's layer. Mesh and
// particle renderers derive from it, so "the renderer on that object" finds either.
class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;  // slot i draws submesh i; empty slots draw nothing
    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;
    // An outline in this colour is drawn around it while on (set by the highlighting add-on).
    bool highlighted = false;
    glm::vec4 highlightColor{1.0f, 0.85f, 0.2f, 1.0f};

    bool WantsUpdates() const override { return false; }

    // Slot 0, or null when there is none.
    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
    const std::shared_ptr<Material>& sharedMaterial() const;
    // Puts `m` in slot 0 (adding the slot if there is none); the other slots stay.
    void SetMaterial(std::shared_ptr<Material> m);
    // Slot 0 replaced by a copy of itself for this renderer alone, made on first use; null without one.
    Material* InstanceMaterial();

    // The world-space box of what is drawn.
    virtual Bounds WorldBounds() const;
    // Layer and active state decide visibility; this adds whether it is on at all.
    bool isVisible() const { return isActiveAndEnabled(); }

protected:
    Renderer() = default;  // only its kinds are made

private:
    std::shared_ptr<Material> instanced_;
};

}  // namespace spn
