#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.hpp"
#include "game/core/FrameworkComponent.hpp"

namespace spn::game {

class GroundMechanics;

// Reads the stick, the jump button and the run toggle every frame and hands a move relative
// to the camera's heading to the ground mechanics. `CanControl` is the player-control switch.
class ControllerInputManager final : public TickedByGameManager<ControllerInputManager> {
public:
    bool CanControl = true;
    Ref<GroundMechanics> m_Character;
    Ref<Transform> m_Cam;
    glm::vec3 m_CamForward{0.0f};
    glm::vec3 m_Move{0.0f};
    bool m_Jump = false;
    bool m_Run = true;

    void Start() override { Init(); }

    void Init();
    void InputHandler();

    void TickUpdate() override { InputHandler(); }
};

}  // namespace spn::game
