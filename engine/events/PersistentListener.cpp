#include "engine/events/PersistentListener.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

const OperationInfo* ResolveListenerOperation(const TypeInfo& type, const std::string& operation,
                                              const Argument& constant, ArgumentKind dynamic) {
    if (!std::holds_alternative<std::monostate>(constant)) return type.FindOperation(operation, KindOf(constant));
    if (dynamic != ArgumentKind::None)
        if (const OperationInfo* op = type.FindOperation(operation, dynamic)) return op;
    return type.FindOperation(operation, ArgumentKind::None);
}

void PersistentListener::Invoke(const Argument* dynamic) const {
    Object* live = target.Get();
    if (!live || !resolved) return;
    if (!std::holds_alternative<std::monostate>(constant))
        resolved->Call(*live, constant);
    else if (dynamic && resolved->argument != ArgumentKind::None)
        resolved->Call(*live, *dynamic);
    else
        resolved->Call(*live);
}

bool PersistentListeners::Add(Ref<Object> target, std::string operation, Argument constant, ArgumentKind dynamic) {
    Object* live = target.Get();
    const TypeInfo* type = live ? Registry::Get().TypeOf(*live) : nullptr;
    const OperationInfo* op = type ? ResolveListenerOperation(*type, operation, constant, dynamic) : nullptr;
    if (!op) {
        LogError("cannot wire \"" + operation + "\": " +
                 (!live   ? std::string("the target is gone")
                  : !type ? "the target's type is not registered"
                          : type->name + " has no such operation taking " + ArgumentKindName(KindOf(constant))));
        return false;
    }
    auto next = list_ ? std::make_shared<std::vector<PersistentListener>>(*list_)
                      : std::make_shared<std::vector<PersistentListener>>();
    next->push_back({std::move(target), std::move(operation), std::move(constant), op});
    list_ = std::move(next);
    return true;
}

void PersistentListeners::Replace(std::vector<PersistentListener> listeners) {
    if (listeners.empty())
        list_.reset();
    else
        list_ = std::make_shared<const std::vector<PersistentListener>>(std::move(listeners));
}

void PersistentListeners::Invoke(const Argument* dynamic) const {
    const auto snapshot = list_;
    if (!snapshot) return;
    for (const PersistentListener& l : *snapshot) l.Invoke(dynamic);
}

namespace {

bool AnyComponent(const Component&) { return true; }

// A reference in a listener: the object, or with "component" the component of that type.
// Returns the object or component and the registered type to find operations on.
std::pair<Object*, const TypeInfo*> ReadTarget(const Json& ref, LoadContext& ctx) {
    if (!ref.is_object() || !ref.contains("ref")) ThrowExpected(ref, "a reference {\"ref\": id}");
    if (!ref.contains("component")) return {ctx.ResolveObject(ref), Registry::Get().Find<GameObject>()};
    const Json& typeName = ref["component"];
    if (!typeName.is_string()) ThrowExpected(typeName, "a component type name");
    const TypeInfo* type = Registry::Get().Find(typeName.get<std::string>());
    if (!type) throw LoadError("unknown component type \"" + typeName.get<std::string>() + "\"", &typeName);
    return {ctx.ResolveComponent(ref, std::type_index(typeid(Component)), type->name, &AnyComponent), type};
}

Argument ReadConstant(const Json& j, LoadContext& ctx) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return j.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return j.get<int>();
        case Json::value_t::number_float:
            return j.get<float>();
        case Json::value_t::string:
            return j.get<std::string>();
        case Json::value_t::object:
            return Ref<Object>(ReadTarget(j, ctx).first);
        case Json::value_t::null:
            return Ref<Object>();
        default:
            ThrowExpected(j, "a bool, number, string or reference");
    }
}

}  // namespace

std::vector<PersistentListener> ReadPersistentListeners(const Json& j, LoadContext& ctx, ArgumentKind dynamic) {
    std::vector<PersistentListener> out;
    if (j.is_null()) return out;
    if (!j.is_array()) ThrowExpected(j, "an array of listeners");
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& item = j[i];
        try {
            if (!item.is_object()) ThrowExpected(item, "a listener {\"target\", \"operation\"}");
            for (auto it = item.begin(); it != item.end(); ++it)
                if (it.key() != "target" && it.key() != "operation" && it.key() != "argument")
                    throw LoadError("unknown listener key \"" + it.key() + "\"", &*it);
            if (!item.contains("target")) throw LoadError("listener without a target", &item);
            if (!item.contains("operation") || !item["operation"].is_string())
                throw LoadError("listener without an operation name", &item);
            auto [target, type] = ReadTarget(item["target"], ctx);
            const std::string operation = item["operation"].get<std::string>();
            Argument constant;
            if (item.contains("argument")) {
                constant = ReadConstant(item["argument"], ctx);
                // An explicit null is a reference that names nothing.
            }
            const OperationInfo* op = ResolveListenerOperation(*type, operation, constant, dynamic);
            if (!op) {
                const OperationInfo* named = type->FindOperation(operation);
                const Json* where = item.contains("argument") ? &item["argument"] : &item["operation"];
                if (!named) throw LoadError(type->name + " has no operation \"" + operation + "\"", &item["operation"]);
                throw LoadError("\"" + operation + "\" of " + type->name + " takes " +
                                    ArgumentKindName(named->argument) + ", not " + ArgumentKindName(KindOf(constant)),
                                where);
            }
            out.push_back({Ref<Object>(target), operation, std::move(constant), op});
        } catch (const LoadError& e) {
            throw LoadError("listener " + std::to_string(i) + ": " + e.what(), e.where ? e.where : &item);
        }
    }
    return out;
}

Json WritePersistentListeners(const PersistentListeners& listeners) {
    Json out = Json::array();
    for (int i = 0; i < listeners.Count(); ++i) {
        const PersistentListener& l = listeners.At(i);
        Json item{{"target", WriteObjectRef(l.target.Get())}, {"operation", l.operation}};
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Ref<Object>>)
                    item["argument"] = WriteObjectRef(v.Get());
                else if constexpr (!std::is_same_v<V, std::monostate>)
                    item["argument"] = v;
            },
            l.constant);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace spn
