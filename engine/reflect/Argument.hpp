#pragma once
#include <string>
#include <variant>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace spn {

// The argument of a registered operation: none, or one value of a scene-writable kind.
using Argument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

// The kinds in the order of Argument's alternatives.
enum class ArgumentKind { None, Bool, Int, Float, String, Reference };

inline ArgumentKind KindOf(const Argument& argument) { return static_cast<ArgumentKind>(argument.index()); }

const char* ArgumentKindName(ArgumentKind kind);

}  // namespace spn
