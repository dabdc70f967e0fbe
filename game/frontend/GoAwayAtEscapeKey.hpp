#pragma once
#include "engine/core/Component.hpp"

namespace spn::game {

// Hides its object when the back key (Escape on the desktop) is let go: a panel's way out.
class GoAwayAtEscapeKey final : public Component {
public:
    void Update() override;
};

}  // namespace spn::game
