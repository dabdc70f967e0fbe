#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Button;
}

namespace spn::game {

// Runs a button's click handlers from a scene event, as if the button had been clicked.
class ButtonInvoker final : public Component {
public:
    Ref<::spn::Button> Button;

    bool WantsUpdates() const override { return false; }
    void OnClickInvokeButtton();
};

}  // namespace spn::game
