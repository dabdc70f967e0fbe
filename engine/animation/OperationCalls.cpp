/*
 * Makes one named call on an object first and then on its components, looking the operation up by
 * name in the type registry.
 */
#include "engine/animation/OperationCalls.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

namespace {
bool CallOn(Object& target, std::string_view name, const Argument& argument) {
    const TypeInfo* type = Registry::Get().TypeOf(target);
    if (!type) return false;
    // An overload for this argument kind wins; otherwise whatever the name alone finds is tried,
    // and a false from Call keeps it out of the count.
    const OperationInfo* op = type->FindOperation(name, KindOf(argument));
    if (!op) op = type->FindOperation(name);
    return op && op->Call(target, argument);
}
}  // namespace

int CallOperationOnObject(GameObject& target, std::string_view name, const Argument& argument) {
    Ref<GameObject> self(&target);
    // A call may add or destroy components: walk a snapshot and skip the ones gone.
    std::vector<Ref<Component>> components;
    components.reserve(target.Components().size());
    for (const auto& c : target.Components()) components.emplace_back(c.get());
    int called = CallOn(target, name, argument) ? 1 : 0;
    // self is tested again for each component, so once a call destroys the object the rest are
    // skipped.
    for (const Ref<Component>& c : components)
        if (Component* live = c.Get(); live && self)
            if (CallOn(*live, name, argument)) ++called;
    return called;
}

}  // namespace spn
