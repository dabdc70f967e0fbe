#pragma once
#include "engine/core/Component.hpp"

namespace spn::game {

// Hides its own object three seconds after its start (a splash element that goes early).
class load final : public Component {
public:
    bool WantsUpdates() const override { return false; }
    void Start() override;

    void NOW();
};

}  // namespace spn::game
