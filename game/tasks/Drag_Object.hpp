#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/pointer/PressHandler.hpp"

namespace spn {
class Camera;
}

namespace spn::game {

// A tool or part held in front of the camera. Pressed on its collider it follows the finger
// in the plane parallel to the screen, keeping its depth and the grab point under the finger;
// let go, it glides back to its hold spot. It always faces `lookAtTarget`. Whether a drop
// places the part is the scene's business: the press and release events, trigger zones.
class Drag_Object final : public Component, public IPressHandler {
public:
    glm::vec3 screenPoint{0.0f};  // at the press: pixels x, y; z the depth in front of the camera
    glm::vec3 offset{0.0f};       // at the press: from the finger's world point to the object
    SceneEvent eventDownTask;
    SceneEvent eventUpTask;
    bool inUse = false;
    glm::vec3 Screen_Offset{0.5f, 0.5f, 2.0f};  // hold spot: viewport x, y and the distance in front
    Ref<Camera> cam;                            // the main camera, from the start
    float time = 10.0f;                         // glide rate back to the hold spot, per second
    Ref<Transform> lookAtTarget;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPressDown(PointerEventData& eventData) override;
    void OnPressHeld(PointerEventData& eventData) override;
    void OnPressUp(PointerEventData& eventData) override;

    void ChangeRotation(Transform* target);
};

}  // namespace spn::game
