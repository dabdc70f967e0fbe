#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Camera;
}

namespace spn::game {

// Sweeps a screen-space element (a pointer graphic on an overlay canvas) back and forth between
// the on-screen images of two world points, to show the player a drag. One sweep takes
// 10 / Lerp_Speed seconds of game time.
class Follow_Target1 final : public Component {
public:
    Ref<Camera> Main_Cam;
    float Lerp_Speed = 0.0f;
    Ref<Transform> target_1;
    Ref<Transform> target_2;
    glm::vec3 offset_t1{0.0f};
    glm::vec3 offset_t2{0.0f};
    Ref<Transform> Target;
    bool multipleTarget = false;
    glm::vec3 pos1{0.0f};
    glm::vec3 pos2{0.0f};
    float p = 0.0f;

    void Start() override;
    void Update() override;

    void AssignTarget(Transform* target);
    void AssignTarget_1(Transform* target);
    void AssignTarget_2(Transform* target);
};

}  // namespace spn::game
