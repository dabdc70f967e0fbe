#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn {
class Camera;
}

namespace spn::game {

// Marks a group of objects for good once the camera has looked straight at one of them: a ray
// along `cam`'s forward axis that meets a listed object's collider logs that object's name and
// switches constant highlighting on for the whole list (adding highlight components where
// there are none). Nothing switches it off again.
class RaycastTest final : public Component {
public:
    float rayDistance = 100.0f;  // world units
    Ref<Camera> cam;
    std::vector<Ref<GameObject>> objects;  // the watched list

    void Update() override;

private:
    bool Watches(const GameObject& object) const;
};

}  // namespace spn::game
