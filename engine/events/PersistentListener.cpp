/*
 * Wires events to named operations on objects, calls them, and reads and writes that wiring as
 * JSON. An operation name is resolved to one overload when a listener is added or loaded, so
 * invoking needs no lookup by name. Constants stored with a listener take precedence over the
 * event's own argument, both in choosing the overload and in the call. The listener list is shared
 * and replaced as a whole, which lets a call under way finish on the list it began with.
 */
#include "engine/events/PersistentListener.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

namespace {

std::vector<ArgumentKind> KindsOf(const Arguments& arguments) {
    std::vector<ArgumentKind> kinds;
    kinds.reserve(arguments.size());
    for (const Argument& a : arguments) kinds.push_back(KindOf(a));
    return kinds;
}

std::string KindNames(const std::vector<ArgumentKind>& kinds) {
    if (kinds.empty()) return "nothing";
    std::string out;
    for (size_t i = 0; i < kinds.size(); ++i) out += (i ? ", " : "") + std::string(ArgumentKindName(kinds[i]));
    return out;
}

}  // namespace

// Constants alone decide the overload when there are any. Without them, an overload taking the
// event's argument kind is preferred, and the one found for None is the fallback, so an event that
// carries a value can still drive an operation that ignores it. Null means that nothing fits.
const OperationInfo* ResolveListenerOperation(const TypeInfo& type, const std::string& operation,
                                              const Arguments& constants, ArgumentKind dynamic) {
    if (!constants.empty()) return type.FindOperation(operation, KindsOf(constants));
    if (dynamic != ArgumentKind::None)
        if (const OperationInfo* op = type.FindOperation(operation, dynamic)) return op;
    return type.FindOperation(operation, ArgumentKind::None);
}

// A target that is gone or an unresolved operation makes this a silent no-op. The event's argument
// is passed only when the operation has exactly one parameter. Its kind is not checked here, so
// the listener must have been resolved for the kind of argument the event sends.
void PersistentListener::Invoke(const Argument* dynamic) const {
    Object* live = target.Get();
    if (!live || !resolved) return;
    if (!constants.empty())
        resolved->Call(*live, std::span<const Argument>(constants));
    else if (dynamic && resolved->parameters.size() == 1)
        resolved->Call(*live, std::span<const Argument>(dynamic, 1));
    else
        resolved->Call(*live);
}

bool PersistentListeners::Add(Ref<Object> target, std::string operation, Arguments constants, ArgumentKind dynamic) {
    Object* live = target.Get();
    const TypeInfo* type = live ? Registry::Get().TypeOf(*live) : nullptr;
    // Each lookup depends on the one before, so the error below can tell from the first null which
    // step failed. On failure the list stays as it was.
    const OperationInfo* op = type ? ResolveListenerOperation(*type, operation, constants, dynamic) : nullptr;
    if (!op) {
        LogError("cannot wire \"" + operation + "\": " +
                 (!live   ? std::string("the target is gone")
                  : !type ? "the target's type is not registered"
                          : type->name + " has no such operation taking " + KindNames(KindsOf(constants))));
        return false;
    }
    // The list is copied and then swapped in, because an Invoke under way may still be iterating
    // over the old one.
    auto next = list_ ? std::make_shared<std::vector<PersistentListener>>(*list_)
                      : std::make_shared<std::vector<PersistentListener>>();
    next->push_back({std::move(target), std::move(operation), std::move(constants), op});
    list_ = std::move(next);
    return true;
}

void PersistentListeners::Replace(std::vector<PersistentListener> listeners) {
    // No listeners is stored as a null list, which Invoke leaves early.
    if (listeners.empty())
        list_.reset();
    else
        list_ = std::make_shared<const std::vector<PersistentListener>>(std::move(listeners));
}

void PersistentListeners::Invoke(const Argument* dynamic) const {
    // Holding the list keeps it alive while listeners run. One that calls Add or Replace changes
    // list_ but not this loop, so the change takes effect from the next Invoke.
    const auto snapshot = list_;
    if (!snapshot) return;
    for (const PersistentListener& l : *snapshot) l.Invoke(dynamic);
}

namespace {

// Whether a constant as written already looks like the parameter's kind (a whole number for
// an int...). Overloads that every constant looks like are tried first, so 2 calls Set(int)
// and 2.5 Set(float).
bool LooksLike(const Json& j, ArgumentKind kind) {
    // Kinds can overlap: null suits both Reference and Asset, and a string suits both String and
    // Asset. An object is a Reference if it has a "ref" key and a Value otherwise.
    switch (kind) {
        case ArgumentKind::Bool:
            return j.is_boolean();
        case ArgumentKind::Int:
            return j.is_number_integer();
        case ArgumentKind::Float:
            return j.is_number_float();
        case ArgumentKind::String:
            return j.is_string();
        case ArgumentKind::Reference:
            return j.is_null() || (j.is_object() && j.contains("ref"));
        case ArgumentKind::Asset:
            return j.is_null() || j.is_string();
        case ArgumentKind::Value:
            return j.is_array() || (j.is_object() && !j.contains("ref"));
        case ArgumentKind::None:
            break;
    }
    return false;
}

// The operation needs at least as many parameters as there are given values; the caller has
// already filtered by equal count.
bool LooksLike(const std::vector<const Json*>& given, const OperationInfo& op) {
    for (size_t i = 0; i < given.size(); ++i)
        if (!LooksLike(*given[i], op.parameters[i].kind)) return false;
    return true;
}

std::string Signatures(const std::vector<const OperationInfo*>& overloads) {
    std::string out;
    for (const OperationInfo* op : overloads) out += (out.empty() ? "" : " or ") + op->Signature();
    return out;
}

// A listener's constants as the file gives them: "argument" is one, "arguments" a list.
struct GivenConstants {
    // These point into the listener's JSON, which must outlive this struct.
    std::vector<const Json*> values;
    const Json* at = nullptr;  // null: none given
    bool listed = false;
};

GivenConstants ReadGiven(const Json& item) {
    GivenConstants given;
    const bool one = item.contains("argument"), list = item.contains("arguments");
    if (one && list) throw LoadError("give \"argument\" or \"arguments\", not both", &item["arguments"]);
    if (one) {
        // An array under "argument" stays a single value; only "arguments" is spread into several.
        given.at = &item["argument"];
        given.values.push_back(given.at);
    } else if (list) {
        given.at = &item["arguments"];
        given.listed = true;
        if (!given.at->is_array()) ThrowExpected(*given.at, "a list of arguments");
        for (const Json& v : *given.at) given.values.push_back(&v);
    }
    return given;
}

struct Resolved {
    const OperationInfo* op;
    Arguments constants;
};

// The overload of `name` that the file's constants fit, with the constants read for it.
Resolved ResolveFromFile(const TypeInfo& type, const std::string& name, const Json& nameAt, const GivenConstants& given,
                         ArgumentKind dynamic, LoadContext& ctx) {
    const std::vector<const OperationInfo*> overloads = type.Overloads(name);
    const std::string qualified = type.name + "." + name;
    if (overloads.empty()) throw LoadError(type.name + " has no operation \"" + name + "\"", &nameAt);
    // An empty "arguments" list does not come this way, since `at` is set for it: it asks
    // explicitly for an overload without parameters, whereas leaving the key out lets the event's
    // argument kind choose.
    if (!given.at) {
        if (const OperationInfo* op = ResolveListenerOperation(type, name, {}, dynamic)) return {op, {}};
        const bool several =
            std::ranges::any_of(overloads, [](const OperationInfo* op) { return op->parameters.size() > 1; });
        throw LoadError(qualified + " takes " + Signatures(overloads) + ": give its " +
                            (several ? "\"arguments\"" : "\"argument\""),
                        &nameAt);
    }
    std::vector<const OperationInfo*> candidates;
    for (const OperationInfo* op : overloads)
        if (op->parameters.size() == given.values.size()) candidates.push_back(op);
    if (candidates.empty()) {
        const size_t n = given.values.size();
        throw LoadError(qualified + " takes " + Signatures(overloads) + ", not " + std::to_string(n) +
                            (n == 1 ? " argument" : " arguments"),
                        given.at);
    }
    // Overloads that don't look right stay behind the others, as their readers may still accept
    // the value. With Set(float) declared before Set(int), a 2 moves Set(int) to the front. Stable
    // order leaves ties as the type lists them.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [&](const OperationInfo* op) { return LooksLike(given.values, *op); });
    std::optional<LoadError> failure;
    for (const OperationInfo* op : candidates) {
        Arguments constants;
        // Declared outside the try so that the handler knows which argument failed.
        size_t i = 0;
        try {
            for (; i < given.values.size(); ++i) constants.push_back(op->parameters[i].read(*given.values[i], ctx));
            return {op, std::move(constants)};
        } catch (const LoadError& e) {
            // Only the first failure is kept, as it comes from the best-looking overload and so is
            // the likeliest to help.
            if (failure) continue;
            const std::string which = given.listed ? "argument " + std::to_string(i + 1) + ": " : "";
            failure.emplace(qualified + op->Signature() + ": " + which + e.what(), e.where ? e.where : given.values[i]);
        }
    }
    // There is at least one candidate, and each either returned or left a failure, so this is set.
    throw *failure;
}

}  // namespace

// Null gives no listeners. A bad listener does not stop the loop: the first error collects the
// later ones in `more`, so one load reports them all. It is thrown at the end, and the listeners
// that did read well are then dropped.
std::vector<PersistentListener> ReadPersistentListeners(const Json& j, LoadContext& ctx, ArgumentKind dynamic) {
    std::vector<PersistentListener> out;
    if (j.is_null()) return out;
    if (!j.is_array()) ThrowExpected(j, "an array of listeners");
    std::optional<LoadError> failure;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& item = j[i];
        try {
            if (!item.is_object()) ThrowExpected(item, "a listener {\"target\", \"operation\"}");
            // Unknown keys are errors, so a misspelt "argument" cannot load as a listener without
            // constants.
            for (auto it = item.begin(); it != item.end(); ++it)
                if (it.key() != "target" && it.key() != "operation" && it.key() != "argument" &&
                    it.key() != "arguments")
                    throw LoadError("unknown listener key \"" + std::string(it.key()) + "\"", &*it);
            if (!item.contains("target")) throw LoadError("listener without a target", &item);
            if (!item.contains("operation") || !item["operation"].is_string())
                throw LoadError("listener without an operation name", &item);
            const ObjectOrComponent target = ReadObjectOrComponent(item["target"], ctx);
            const std::string operation = item["operation"].get<std::string>();
            Resolved resolved =
                ResolveFromFile(*target.type, operation, item["operation"], ReadGiven(item), dynamic, ctx);
            out.push_back({Ref<Object>(target.target), operation, std::move(resolved.constants), resolved.op});
        } catch (const LoadError& e) {
            // The index counts from 0, and the whole item serves as the location when the error
            // names none.
            LoadError located("listener " + std::to_string(i) + ": " + e.what(), e.where ? e.where : &item);
            if (failure)
                failure->more.push_back(std::move(located));
            else
                failure = std::move(located);
        }
    }
    if (failure) throw *failure;
    return out;
}

JsonValue WritePersistentListeners(const PersistentListeners& listeners) {
    JsonValue out = JsonValue::array();
    for (int i = 0; i < listeners.Count(); ++i) {
        const PersistentListener& l = listeners.At(i);
        JsonValue item{{"target", WriteObjectRef(l.target.Get())}, {"operation", l.operation}};
        JsonValue constants = JsonValue::array();
        // A constant with no matching parameter has no writer, so null holds its place and the
        // others keep their positions.
        for (size_t c = 0; c < l.constants.size(); ++c)
            constants.push_back(l.resolved && c < l.resolved->parameters.size()
                                    ? l.resolved->parameters[c].write(l.constants[c])
                                    : JsonValue());
        // This mirrors ReadGiven: one constant goes under "argument", several under "arguments",
        // and none writes neither key. A file's one-element "arguments" list therefore comes back
        // as "argument", which reads the same.
        if (constants.size() == 1)
            item["argument"] = constants[0];
        else if (!constants.empty())
            item["arguments"] = std::move(constants);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace spn
