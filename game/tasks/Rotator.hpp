#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class ParticleSystem;
}

namespace spn::game {

// A tool that glides to its working pose while pressed and back to its rest pose when let go,
// running its effect fast while it works and slow (or frozen) at rest.
class Rotator final : public Component {
public:
    Ref<Transform> start;      // rest pose
    Ref<Transform> end;        // working pose
    float maxEmission = 0.0f;  // the effect's simulation speed while pressed
    float minEmission = 0.0f;  // and while let go
    float targetEmission = 0.0f;
    Ref<ParticleSystem> ps;
    Ref<Transform> target;
    float speed = 0.5f;  // approach rate per second
    bool pointer = false;

    void FixedUpdate() override;
    void ChangeTarget(bool m_pointer);
};

}  // namespace spn::game
