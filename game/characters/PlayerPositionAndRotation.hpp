#pragma once
#include "engine/core/Component.hpp"

namespace spn::game {

// Puts the object it sits on at a spot, facing where the spot faces.
class PlayerPositionAndRotation final : public Component {
public:
    bool WantsUpdates() const override { return false; }

    void SetPlayerPosition(Transform* t);
};

}  // namespace spn::game
