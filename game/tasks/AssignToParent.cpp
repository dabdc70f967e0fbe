/*
 * Leaves the re-parenting to the transform: the true passed to SetParent keeps the world
 * placement, so the local values change instead.
 */
#include "game/tasks/AssignToParent.hpp"

#include "engine/core/Transform.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::game {

void AssignToParent::ParentAssignment(Transform* parent) {
    if (parent) transform().SetParent(parent, true);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::AssignToParent, [](spn::TypeBuilder<spn::game::AssignToParent>& t) {
    t.Operation("ParentAssignment", &spn::game::AssignToParent::ParentAssignment);
})
