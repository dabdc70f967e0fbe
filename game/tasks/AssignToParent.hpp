#pragma once
#include "engine/core/Component.hpp"

namespace spn::game {

// Re-parents its object when a scene event asks, keeping its place in the world: a part put
// in its place goes on moving with what it was fitted to.
class AssignToParent final : public Component {
public:
    bool WantsUpdates() const override { return false; }

    // Null, or a parent inside this object's own hierarchy, changes nothing.
    void ParentAssignment(Transform* parent);
};

}  // namespace spn::game
