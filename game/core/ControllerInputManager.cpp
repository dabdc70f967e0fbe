/*
 * Turns player input into one Move call per tick. Init finds the camera and the ground mechanics,
 * and InputHandler builds a world-space move from the axes, scales it for running or walking, and
 * passes it on with the jump press.
 */
#include "game/core/ControllerInputManager.hpp"

#include <glm/geometric.hpp>

#include "engine/reflect/Registry.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/core/GroundMechanics.hpp"
#include "packages/touchinput/TouchInput.hpp"
#include "packages/vcam/CameraBrain.hpp"

namespace spn::game {

void ControllerInputManager::Init() {
    // A camera already set is kept; the camera manager's is only the fallback.
    if (!m_Cam)
        if (CameraManager* cameras = CameraManager::Instance(world()); cameras && cameras->CameraBrain)
            m_Cam = &cameras->CameraBrain->transform();
    m_Character = gameObject().GetComponent<GroundMechanics>();
    m_Run = true;
}

void ControllerInputManager::InputHandler() {
    if (!m_Character) return;
    if (!CanControl) {
        // A zero move is still sent, so the ground check and the animator go on working and the
        // character comes to rest.
        m_Character->Move(glm::vec3(0.0f), false);
        return;
    }
    World& w = world();
    const float h = TouchInput::GetAxis(w, "Horizontal");
    const float v = TouchInput::GetAxis(w, "Vertical");
    if (!m_Jump) m_Jump = TouchInput::GetButtonDown(w, "Jump");
    if (m_Cam) {
        const glm::vec3 forward = m_Cam->Forward() * glm::vec3(1, 0, 1);
        // Flattened and normalized, so looking down does not slow the walk. A camera pointing
        // straight down has no heading, and normalizing a zero vector would give invalid numbers.
        m_CamForward = glm::length(forward) > 0.0f ? glm::normalize(forward) : glm::vec3(0.0f);
        m_Move = v * m_CamForward + h * m_Cam->Right();
    } else {
        m_Move = v * glm::vec3(0, 0, 1) + h * glm::vec3(1, 0, 0);
    }
    if (TouchInput::GetKeyDown(w, KeyCode::LeftShift)) m_Run = !m_Run;
    // A full push of the stick gives length 1 when running and 0.5 when walking.
    m_Move *= m_Run ? 1.0f : 0.5f;
    m_Character->Move(m_Move, m_Jump);
    m_Jump = false;
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::ControllerInputManager,
                       [](spn::TypeBuilder<spn::game::ControllerInputManager>& t) {
                           using spn::game::ControllerInputManager;
                           t.Field("CanControl", &ControllerInputManager::CanControl);
                           t.Field("m_Cam", &ControllerInputManager::m_Cam);
                           t.Field("m_Run", &ControllerInputManager::m_Run);
                           t.Operation("Init", &ControllerInputManager::Init);
                           t.Operation("InputHandler", &ControllerInputManager::InputHandler);
                       })
