#include "engine/routine/DelayedCallTarget.hpp"

#include <exception>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::detail {

namespace {
std::string Where(const Component& owner, std::string_view name) {
    return "Invoke(\"" + std::string(name) + "\") on '" + owner.transform().Path() + "'";
}
}  // namespace

const OperationInfo* FindDelayedCall(const Component& owner, std::string_view name) {
    const TypeInfo* type = owner.Type();
    if (type == nullptr) {
        LogWarning(Where(owner, name) + ": the component's type is not registered, so nothing will be called");
        return nullptr;
    }
    if (const OperationInfo* op = type->FindOperation(name, ArgumentKind::None)) return op;
    if (const OperationInfo* other = type->FindOperation(name)) {
        LogWarning(Where(owner, name) + ": " + type->name + "." + other->name + " takes an argument (" +
                   other->argumentType + ") and a delayed call passes none, so nothing will be called");
        return nullptr;
    }
    LogWarning(Where(owner, name) + ": " + type->name + " has no operation of that name, so nothing will be called");
    return nullptr;
}

void RunDelayedCall(const OperationInfo& operation, Component& owner, std::string_view name) {
    try {
        if (!operation.Call(owner, Argument{})) LogWarning(Where(owner, name) + ": the operation refused the call");
    } catch (const std::exception& e) {
        LogError(Where(owner, name) + " ended by an exception: " + e.what());
    } catch (...) {
        LogError(Where(owner, name) + " ended by an unknown exception");
    }
}

}  // namespace spn::detail
