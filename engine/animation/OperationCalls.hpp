#pragma once
#include <string_view>

#include "engine/reflect/Argument.hpp"

namespace spn {

class GameObject;

// Calls the registered operation `name` on an object: on the object itself when its type has
// it (SetActive), and on each of its components that has it, in component order. An overload
// taking the argument's kind is preferred. Returns how many were called.
int CallOperationOnObject(GameObject& target, std::string_view name, const Argument& argument);

}  // namespace spn
