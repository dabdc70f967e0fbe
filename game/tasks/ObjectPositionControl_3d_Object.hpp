#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Camera;
}

namespace spn::game {

// Keeps a tool that is never dragged at its hold spot in front of the camera, gliding there
// every frame as Drag_Object does between drags.
class ObjectPositionControl_3d_Object final : public Component {
public:
    glm::vec3 Screen_Offset{0.5f, 0.5f, 2.0f};  // viewport x, y and the distance in front
    Ref<Camera> cam;                            // the main camera, from the start
    float time = 10.0f;                         // glide rate, per second

    void Start() override;
    void Update() override;
};

}  // namespace spn::game
