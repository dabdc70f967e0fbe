#pragma once
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Text;
}

namespace spn::game {

class ControllerInputManager;

// Keeps the run toggle's label on the gait the player has now: `runText` while the
// controller runs, `walkText` after the toggle slowed it to half speed.
class RunToggleLabel final : public Component {
public:
    Ref<ControllerInputManager> controller;
    Ref<Text> label;
    std::string runText = "Run";
    std::string walkText = "Walk";

    void Update() override;
};

}  // namespace spn::game
