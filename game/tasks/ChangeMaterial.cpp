/*
 * Looks the renderer up anew at each call instead of keeping a pointer, so one added later is
 * found too, and moves the shared material on to it.
 */
#include "game/tasks/ChangeMaterial.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Renderer.hpp"

namespace spn::game {

void ChangeMaterial::ChangeMateriall(std::shared_ptr<Material> mat) {
    if (Renderer* renderer = gameObject().GetComponent<Renderer>()) renderer->SetMaterial(std::move(mat));
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ChangeMaterial, [](spn::TypeBuilder<spn::game::ChangeMaterial>& t) {
    t.Operation("ChangeMateriall", &spn::game::ChangeMaterial::ChangeMateriall);
});
