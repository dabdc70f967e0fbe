#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {
class FreeLookCamera;
class VirtualCamera;
}  // namespace spn

namespace spn::game {

// One playable character: its root, whether it is a driven vehicle (followed by the driving
// camera, looking at lookAtPoint) or goes on foot (followed by the orbit rig), and the
// on-screen controls that belong to it.
struct Swich {
    Ref<GameObject> player;
    bool canDrive = false;
    Ref<GameObject> lookAtPoint;
    std::vector<Ref<GameObject>> controls;

    static void Describe(RecordBuilder<Swich>& r);
};

// Switches which playable character is active, with its controls and its camera. Which camera
// wins is decided by priority alone: the one switched to goes one above the other.
class SwitchPlayer final : public Component {
public:
    Ref<FreeLookCamera> cm;
    Ref<VirtualCamera> vm;
    std::vector<Swich> switchPlayer;

    bool WantsUpdates() const override { return false; }

    void CanSwitch(int index);
    // Hides every character's controls and lowers the driving camera.
    void Deactivate();
};

}  // namespace spn::game
