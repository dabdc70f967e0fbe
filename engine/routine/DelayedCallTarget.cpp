/*
 * Turns the name of a delayed call into a registered operation, and runs that operation when the
 * call falls due. The scheduler does the lookup at queueing time and keeps the resulting pointer,
 * so at firing time the name serves only the log text. A failed lookup hands its reason back for
 * the caller to log or drop, whereas a failed run is logged here.
 */
#include "engine/routine/DelayedCallTarget.hpp"

#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn::detail {

namespace {
std::string Where(const Component& owner, std::string_view name) {
    return fmt::format("Invoke(\"{}\") on '{}'", name, owner.transform().Path());
}
}  // namespace

const OperationInfo* FindDelayedCall(const Component& owner, std::string_view name, std::string& refusal) {
    const TypeInfo* type = owner.Type();
    // Tested first because both lookups and the later messages go through the type.
    if (type == nullptr) {
        refusal =
            fmt::format("{}: the component's type is not registered, so nothing will be called", Where(owner, name));
        return nullptr;
    }
    if (const OperationInfo* op = type->FindOperation(name, ArgumentKind::None)) return op;
    // The second lookup ignores the argument kind. It changes only the message, telling an
    // operation that exists but needs arguments from a name that does not exist.
    if (const OperationInfo* other = type->FindOperation(name)) {
        refusal = fmt::format("{}: {}.{} takes {} {} and a delayed call passes none, so nothing will be called",
                              Where(owner, name), type->name, other->name,
                              other->parameters.size() == 1 ? "an argument" : "arguments", other->Signature());
        return nullptr;
    }
    refusal =
        fmt::format("{}: {} has no operation of that name, so nothing will be called", Where(owner, name), type->name);
    return nullptr;
}

void RunDelayedCall(const OperationInfo& operation, Component& owner, std::string_view name) {
    // Nothing may escape: the scheduler fires calls from inside its queue loop, and an exception
    // there would lose the entries it has set aside for a later frame.
    try {
        if (!operation.Call(owner, Argument{}))
            LogWarning(fmt::format("{}: the operation refused the call", Where(owner, name)));
    } catch (const std::exception& e) {
        LogError(fmt::format("{} ended by an exception: {}", Where(owner, name), e.what()));
    } catch (...) {
        LogError(fmt::format("{} ended by an unknown exception", Where(owner, name)));
    }
}

}  // namespace spn::detail
