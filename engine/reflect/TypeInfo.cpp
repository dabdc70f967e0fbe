#include "engine/reflect/TypeInfo.hpp"

#include "engine/reflect/Registry.hpp"

namespace spn {

std::vector<const TypeInfo*> TypeInfo::Bases() const {
    std::vector<const TypeInfo*> out;
    for (const std::type_index& b : bases)
        if (const TypeInfo* info = Registry::Get().Find(b); info && info != this) out.push_back(info);
    return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    for (const TypeInfo* base : Bases())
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

// Collects overloads in lookup order: own first, then the bases'.
void CollectOverloads(const TypeInfo& type, std::string_view name, std::vector<const OperationInfo*>& out) {
    for (const OperationInfo& op : type.operations)
        if (op.name == name) out.push_back(&op);
    for (const TypeInfo* base : type.Bases()) CollectOverloads(*base, name, out);
}

}  // namespace

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName, ArgumentKind kind) const {
    std::vector<const OperationInfo*> overloads;
    CollectOverloads(*this, operationName, overloads);
    for (const OperationInfo* op : overloads)
        if (op->argument == kind) return op;
    for (const OperationInfo* op : overloads)
        if (op->Accepts(kind)) return op;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* base : Bases())
        for (const FieldInfo* f : base->AllFields())
            if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    if (this == &other) return true;
    for (const TypeInfo* base : Bases())
        if (base->IsA(other)) return true;
    return false;
}

}  // namespace spn
