/*
 * Swaps the material on the tool's renderer when a caller hands one in, and leaves things as they
 * are if the tool has no renderer.
 */
#include "game/tasks/ParticleToggleForPaint.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Renderer.hpp"

namespace spn::game {

void ParticleToggleForPaint::Change_Liquid_Material(std::shared_ptr<Material> mat) {
    if (!tool || !mat) return;
    if (Renderer* renderer = tool->GetComponent<Renderer>()) renderer->SetMaterial(std::move(mat));
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ParticleToggleForPaint, [](spn::TypeBuilder<spn::game::ParticleToggleForPaint>& t) {
    t.Field("tool", &spn::game::ParticleToggleForPaint::tool);
})
