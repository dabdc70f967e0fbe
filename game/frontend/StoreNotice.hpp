#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// Tells the player, once a run, when the settings store cannot keep their progress (it is
// kept in memory until they quit) or was found damaged and rebuilt from what could be read:
// shows Panel with the line of each case that holds. The store's technical reason is in the log.
class StoreNotice final : public Component {
public:
    Ref<GameObject> Panel;
    Ref<GameObject> NotSaved;   // "Progress can't be saved right now..."
    Ref<GameObject> Recovered;  // "Some saved progress was damaged..."

    bool WantsUpdates() const override { return false; }
    void Start() override;
};

}  // namespace spn::game
