/*
 * Answers questions about a registered type by combining its own fields, operations and needs with
 * those of its bases. Bases are stored as C++ type indices and resolved through the registry on
 * every query, after which the searches recurse into them. Results are pointers into the vectors
 * of the TypeInfo objects, so adding entries to those vectors afterwards can invalidate them.
 */
#include "engine/reflect/TypeInfo.hpp"

#include <algorithm>

#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"

namespace spn {

bool TypeInfo::AddField(FieldInfo field) { return AddUniqueField(fields, std::move(field), name); }

bool TypeInfo::AddOperation(OperationInfo operation) {
    const std::vector<ArgumentKind> kinds = operation.Kinds();
    // Kinds are compared exactly, so f(int) and f(float) can coexist even though Accepts treats
    // them as convertible. Only this type's own operations are searched; a base may hold the same
    // name and kinds.
    for (const OperationInfo& op : operations)
        if (op.name == operation.name && op.Kinds() == kinds) {
            LogError(name + ": operation \"" + operation.name + operation.Signature() +
                     "\" is registered twice (a scene file could not tell it from \"" + op.name + op.Signature() +
                     "\"); the first stays");
            return false;
        }
    operations.push_back(std::move(operation));
    return true;
}

std::vector<const TypeInfo*> TypeInfo::Bases() const {
    std::vector<const TypeInfo*> out;
    // A base that is not registered is skipped silently. Skipping this type itself keeps the
    // recursive searches from calling themselves forever on a self-listed base.
    for (const std::type_index& b : bases)
        if (const TypeInfo* info = Registry::Get().Find(b); info && info != this) out.push_back(info);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (SameKey(f.name, fieldName)) return &f;
    // Applies the same filter as Bases() but without building a vector, and stops at the first
    // match.
    for (const std::type_index& b : bases)
        if (const TypeInfo* base = Registry::Get().Find(b); base && base != this)
            if (const FieldInfo* f = base->FindField(fieldName)) return f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& op : operations)
        if (op.name == operationName) return &op;
    for (const TypeInfo* base : Bases())
        if (const OperationInfo* op = base->FindOperation(operationName)) return op;
    return nullptr;
}

namespace {

void CollectOverloads(const TypeInfo& type, std::string_view name, std::vector<const OperationInfo*>& out) {
    for (const OperationInfo& op : type.operations)
        if (op.name == name) out.push_back(&op);
    // Nothing is removed as a duplicate here, so an operation reached through two base paths is
    // listed twice; the overload search is unaffected because it takes the first match.
    for (const TypeInfo* base : type.Bases()) CollectOverloads(*base, name, out);
}

}  // namespace

std::vector<const OperationInfo*> TypeInfo::Overloads(std::string_view operationName) const {
    std::vector<const OperationInfo*> out;
    CollectOverloads(*this, operationName, out);
    return out;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName,
                                             std::span<const ArgumentKind> kinds) const {
    const std::vector<const OperationInfo*> overloads = Overloads(operationName);
    // Exact matches are tried across the whole hierarchy before any conversion. For an Int
    // argument, a base's f(int) therefore wins over this type's own f(float), which only the
    // second loop could choose.
    for (const OperationInfo* op : overloads)
        if (std::ranges::equal(op->Kinds(), kinds)) return op;
    for (const OperationInfo* op : overloads)
        if (op->Accepts(kinds)) return op;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName, ArgumentKind kind) const {
    // None stands for an empty argument list, so it must not be passed on as a list holding one
    // kind.
    if (kind == ArgumentKind::None) return FindOperation(operationName, std::span<const ArgumentKind>());
    return FindOperation(operationName, std::span<const ArgumentKind>(&kind, 1));
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* base : Bases())
        for (const FieldInfo* f : base->AllFields())
            if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

std::vector<const SceneNeed*> TypeInfo::AllNeeds() const {
    std::vector<const SceneNeed*> out;
    // Own needs come first, the reverse of AllFields. Needs have no names to compare, so a shared
    // ancestor's are recognised by address.
    for (const SceneNeed& n : needs) out.push_back(&n);
    for (const TypeInfo* base : Bases())
        for (const SceneNeed* n : base->AllNeeds())
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types are compared by address, so a separate TypeInfo with the same name does not match.
    if (this == &other) return true;
    for (const TypeInfo* base : Bases())
        if (base->IsA(other)) return true;
    return false;
}

}  // namespace spn
