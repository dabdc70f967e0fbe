#pragma once
#include "engine/core/Component.hpp"

namespace spn::game {

// Hides its own object as the scene starts: what the editor keeps visible for layout work.
class disable_em final : public Component {
public:
    bool WantsUpdates() const override { return false; }
    void Start() override;
};

}  // namespace spn::game
