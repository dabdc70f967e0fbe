#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/reflect/Argument.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/reflect/LoadContext.hpp"

namespace spn {

struct OperationInfo;

// A listener wired in a scene file: a target (an object or a component), one of its
// registered operations and, optionally, a constant argument. Without a constant, an event
// that carries a value passes it on to an operation that takes one.
struct PersistentListener {
    Ref<Object> target;
    std::string operation;
    Argument constant;  // monostate: none
    const OperationInfo* resolved = nullptr;

    // Calls the operation unless the target is gone.
    void Invoke(const Argument* dynamic) const;
};

// The persistent listeners of one event. Copy on write, so an invocation walks a snapshot
// whatever the listeners do to the list meanwhile.
class PersistentListeners {
public:
    // Wires target's operation. `dynamic` is the kind of value the event carries (None for
    // plain events). False (with a logged reason) when the target has no such operation.
    bool Add(Ref<Object> target, std::string operation, Argument constant = {},
             ArgumentKind dynamic = ArgumentKind::None);
    void Replace(std::vector<PersistentListener> listeners);
    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    const PersistentListener& At(int index) const { return (*list_)[static_cast<size_t>(index)]; }

    std::shared_ptr<const std::vector<PersistentListener>> Snapshot() const { return list_; }
    void Invoke(const Argument* dynamic) const;

private:
    std::shared_ptr<const std::vector<PersistentListener>> list_;
};

// The overload `operation` of `type` that a listener with this constant (or, without one,
// on an event carrying `dynamic`) calls; null when there is none.
struct TypeInfo;
const OperationInfo* ResolveListenerOperation(const TypeInfo& type, const std::string& operation,
                                              const Argument& constant, ArgumentKind dynamic);

// The file form: [{"target": {"ref": id[, "component": Type]}, "operation": Name[, "argument": v]}].
// Throws LoadError.
std::vector<PersistentListener> ReadPersistentListeners(const Json& j, LoadContext& ctx, ArgumentKind dynamic);
Json WritePersistentListeners(const PersistentListeners& listeners);

}  // namespace spn
