#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"

namespace spn {
class Material;
}

namespace spn::game {

// Steps a damaged body panel through its looks, one material per step in the second material
// slot of its renderer, and at the end swaps it for the repaired model and reports the job done.
class Dent_Screw_Tight final : public Component {
public:
    std::vector<std::shared_ptr<Material>> mat;  // the looks, in order
    Ref<GameObject> dentedCar;
    Ref<GameObject> clearMesh;
    SceneEvent levelCompleteEvents;
    int counter = 0;  // index in `mat` of the next look

    bool WantsUpdates() const override { return false; }

    // Applies the next look; past the last one, or on a renderer without a second slot, nothing changes.
    void Change_Material();
    // Hides the damaged model, shows the repaired one and fires levelCompleteEvents.
    void Change_With_Clear_Mesh();
};

}  // namespace spn::game
