#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/reflect/Argument.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/reflect/JsonValue.hpp"
#include "engine/reflect/LoadContext.hpp"

namespace spn {

// One parameter of a registered operation: its kind, its C++ type for messages ("float",
// "Ref<Transform>", "Material") and how a scene file writes a constant for it.
struct ParameterInfo {
    ArgumentKind kind = ArgumentKind::None;
    std::string typeName;
    // Decodes a constant from a scene file into the argument the call takes (an asset loaded,
    // a reference resolved, a record read); throws LoadError as a field of that type would.
    std::function<Argument(const Json& j, LoadContext& ctx)> read;
    // The constant as a scene file gives it; null when it does not fit the parameter.
    std::function<JsonValue(const Argument& argument)> write;
};

// One registered operation: a name, its parameters (none, one or several), and the call.
struct OperationInfo {
    std::string name;
    std::vector<ParameterInfo> parameters;

    // Calls the operation on target with one argument per parameter, each converted to its
    // parameter (an int for a float parameter and the reverse; a reference to an object for a
    // parameter wanting one of its components, or to a component for one wanting its object).
    // False when the target is not of the owning type or the arguments do not fit; never throws.
    bool Call(Object& target, std::span<const Argument> arguments = {}) const {
        return call ? call(target, arguments) : false;
    }
    // The same with one argument, or none when it holds nothing.
    bool Call(Object& target, const Argument& argument) const;

    // Whether Call would take arguments of these kinds, one per parameter.
    bool Accepts(std::span<const ArgumentKind> kinds) const;
    std::vector<ArgumentKind> Kinds() const;
    // "(FadingMode, float, float)".
    std::string Signature() const;

    std::function<bool(Object& target, std::span<const Argument> arguments)> call;
};

}  // namespace spn
