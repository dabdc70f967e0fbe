#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// Drives its object through `destinations` at `speed` units a second, turning it toward
// each waypoint's orientation on the way (at the same rate), and leaves it on the last one.
// It starts on waypoint `counter`.
class Waypoint final : public Component {
public:
    std::vector<Ref<Transform>> destinations;
    float speed = 1.0f;
    int counter = 0;

    void Start() override;
    void Update() override { Move(); }

    // One frame of travel.
    void Move();

private:
    Transform* Current() const;
};

}  // namespace spn::game
