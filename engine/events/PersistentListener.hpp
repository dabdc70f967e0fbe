#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/reflect/Argument.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/reflect/JsonValue.hpp"
#include "engine/reflect/LoadContext.hpp"

namespace spn {

struct OperationInfo;
struct TypeInfo;

// A listener wired in a scene file: a target (an object or a component), one of its
// registered operations and the constant arguments it is called with, one per parameter.
// Without constants, an event that carries a value passes it on to an operation taking one.
struct PersistentListener {
    Ref<Object> target;
    std::string operation;
    Arguments constants;  // empty: none
    const OperationInfo* resolved = nullptr;

    // Calls the operation unless the target is gone.
    void Invoke(const Argument* dynamic) const;
};

// The persistent listeners of one event. Copy on write, so an invocation walks a snapshot
// whatever the listeners do to the list meanwhile.
class PersistentListeners {
public:
    // Wires target's operation with these constants (none, one, or several). `dynamic` is the
    // kind of value the event carries (None for plain events). False (with a logged reason)
    // when the target has no such operation.
    bool Add(Ref<Object> target, std::string operation, Arguments constants, ArgumentKind dynamic = ArgumentKind::None);
    void Replace(std::vector<PersistentListener> listeners);
    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }
    const PersistentListener& At(int index) const { return (*list_)[static_cast<size_t>(index)]; }

    std::shared_ptr<const std::vector<PersistentListener>> Snapshot() const { return list_; }
    void Invoke(const Argument* dynamic) const;

private:
    std::shared_ptr<const std::vector<PersistentListener>> list_;
};

// The overload `operation` of `type` that a listener with these constants (or, without any,
// on an event carrying `dynamic`) calls; null when there is none.
const OperationInfo* ResolveListenerOperation(const TypeInfo& type, const std::string& operation,
                                              const Arguments& constants, ArgumentKind dynamic);

// The file form:
//   [{"target": {"ref": id[, "component": Type]}, "operation": Name[, "argument": v | "arguments": [v, ...]]}]
// A constant is written as a field of the parameter's type would be: a number, a string, an
// enum's name, {"ref": id}, an asset's path, a record's object. Every constant is checked
// against the operation's parameters (their count and kinds; assets are loaded) as the scene
// loads. Throws LoadError.
std::vector<PersistentListener> ReadPersistentListeners(const Json& j, LoadContext& ctx, ArgumentKind dynamic);
JsonValue WritePersistentListeners(const PersistentListeners& listeners);

}  // namespace spn
