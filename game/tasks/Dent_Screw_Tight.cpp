/*
 * Drives a damaged panel through two operations: Change_Material puts the next entry of mat on it,
 * and Change_With_Clear_Mesh swaps the models and reports completion. The swap does not check that
 * every look has been shown, so the number and order of calls are up to the caller.
 */
#include "game/tasks/Dent_Screw_Tight.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Renderer.hpp"

namespace spn::game {

void Dent_Screw_Tight::Change_Material() {
    GameObject* car = dentedCar.Get();
    Renderer* renderer = car ? car->GetComponent<Renderer>() : nullptr;
    // With three looks, counter values 0, 1 and 2 are applied and a fourth call returns here.
    if (!renderer || counter < 0 || counter >= static_cast<int>(mat.size())) return;
    // The list is edited as a copy and assigned back whole. A return before that leaves counter
    // alone, so the same look is tried next time.
    std::vector<std::shared_ptr<Material>> materials = renderer->materials;
    if (materials.size() < 2) return;
    materials[1] = mat[static_cast<size_t>(counter)];
    renderer->materials = std::move(materials);
    ++counter;
}

void Dent_Screw_Tight::Change_With_Clear_Mesh() {
    GameObject* dented = dentedCar.Get();
    GameObject* clear = clearMesh.Get();
    // Without either model the swap would leave a hole or two panels: nothing happens.
    if (!dented || !clear) return;
    dented->SetActive(false);
    clear->SetActive(true);
    // Fired after the swap, so handlers find the repaired model already switched on.
    levelCompleteEvents.Invoke();
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Dent_Screw_Tight, [](spn::TypeBuilder<spn::game::Dent_Screw_Tight>& t) {
    using spn::game::Dent_Screw_Tight;
    t.Field("mat", &Dent_Screw_Tight::mat);
    t.Field("dentedCar", &Dent_Screw_Tight::dentedCar);
    t.Field("clearMesh", &Dent_Screw_Tight::clearMesh);
    t.Field("levelCompleteEvents", &Dent_Screw_Tight::levelCompleteEvents);
    t.Field("counter", &Dent_Screw_Tight::counter);
    t.Operation("Change_Material", &Dent_Screw_Tight::Change_Material);
    t.Operation("Change_With_Clear_Mesh", &Dent_Screw_Tight::Change_With_Clear_Mesh);
});
