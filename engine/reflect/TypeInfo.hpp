#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentFactory.hpp"
#include "engine/reflect/FieldInfo.hpp"
#include "engine/reflect/OperationInfo.hpp"
#include "engine/reflect/SceneNeed.hpp"

namespace spn {

class Component;

// A registered type: its exact name, how to make one, its fields and operations, and the
// registered bases whose fields and operations it also has. Bases are named by C++ type and
// looked up when asked, so the order in which .cpp files register does not matter.
struct TypeInfo {
    TypeInfo(std::string name, std::type_index type) : name(std::move(name)), type(type) {}

    std::string name;
    std::type_index type;
    // Null for types that cannot be made on their own (abstract bases, GameObject).
    ComponentFactory create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<std::type_index> bases;
    // What the scene must supply for a component of this type to work (see SceneNeed).
    std::vector<SceneNeed> needs;

    // Adds a field or an operation. A field name given twice, or a second operation of a name
    // that takes the same kinds of argument (a scene file could not tell the two apart), is
    // refused with a logged reason, and the first stays.
    bool AddField(FieldInfo field);
    bool AddOperation(OperationInfo operation);

    // Own first, then the bases', depth first.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // The first operation of that name (own first, then bases').
    const OperationInfo* FindOperation(std::string_view operationName) const;
    // The overload of that name that takes arguments of these kinds: an exact match first,
    // else one that converts (int and float), else null.
    const OperationInfo* FindOperation(std::string_view operationName, std::span<const ArgumentKind> kinds) const;
    // The same for one argument of `kind`, or for none when kind is None.
    const OperationInfo* FindOperation(std::string_view operationName, ArgumentKind kind) const;
    // Every operation of that name, own first, then the bases'.
    std::vector<const OperationInfo*> Overloads(std::string_view operationName) const;
    // Every field, bases' first, in registration order.
    std::vector<const FieldInfo*> AllFields() const;
    // Every need, own first, then the bases'.
    std::vector<const SceneNeed*> AllNeeds() const;
    // This type or one of its registered bases, at any depth.
    bool IsA(const TypeInfo& other) const;
    std::vector<const TypeInfo*> Bases() const;
};

}  // namespace spn
