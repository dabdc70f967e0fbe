#pragma once
#include <string>
#include <string_view>

#include "engine/automation/ScriptCommand.hpp"

namespace spn {

class GameObject;
struct FieldInfo;
struct TypeInfo;

struct FieldLookup {
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
    std::string whyNot;  // when either is not registered: the reason, for the script's message
};

// The registered component type and its field (its own or a base's), as a script names them.
FieldLookup LookUpField(std::string_view component, std::string_view field);

// Empty when the object has the component and its field reads as the expected value: numbers
// within a small tolerance, true/false, texts and enum names exactly. Else what differs.
std::string CheckFieldValue(const GameObject& object, const script::ExpectValue& expected);

}  // namespace spn
