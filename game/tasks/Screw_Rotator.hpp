#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class FullBodyIK;
}

namespace spn::game {

// Glides a hand tool (a screwdriver) onto a screw and keeps it there while `pointer` is on;
// in IK mode it pulls the right hand of the shown avatar onto `Handtarget` instead and leaves
// the tool where it is. Scene events (pointer adapters, animation events) drive its flags.
class Screw_Rotator final : public Component {
public:
    Ref<Transform> end;  // the screw: the tool's goal pose
    float speed = 0.5f;  // approach rate per second for position, rotation and hand weight
    bool pointer = false;
    Ref<Transform> target;  // `end` while holding, empty otherwise
    Ref<FullBodyIK> Body;   // the shown avatar's solver, looked up on every IK step
    Ref<Transform> Handtarget;
    bool useIk = false;
    Ref<GameObject> Player;  // the player rig: child N is avatar variant N
    glm::vec3 offset{0.0f};
    glm::vec3 offset2{0.0f};

    void FixedUpdate() override;

    void ChangeTarget(bool m_pointer);
    void ChangeIkTarget(bool ikTarget);
    // Sets the tool moving to another screw at once.
    void ChangeScrewDriverTarget(Transform* screwDriverTarget);
    // One falling step of the right hand's weight; every IK step queues one, a second later.
    void Ik_Hand_Down();

private:
    void PullHand(float dt);
};

}  // namespace spn::game
