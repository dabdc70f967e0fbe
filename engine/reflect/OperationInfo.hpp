#pragma once
#include <functional>
#include <string>

#include "engine/reflect/Argument.hpp"

namespace spn {

// One registered operation: a name, the kind of its single argument (or none), and the call.
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::string argumentType;  // the C++ parameter type, for messages ("float", "Ref<Transform>")

    // Calls the operation on target with argument converted to the parameter (an int for a
    // float parameter and the reverse; a reference to an object for a parameter wanting one
    // of its components, or to a component for one wanting its object). False when the
    // target is not of the owning type or the argument does not fit; never throws.
    bool Call(Object& target, const Argument& argument = {}) const { return call ? call(target, argument) : false; }
    // Whether Call would take an argument of this kind.
    bool Accepts(ArgumentKind kind) const;

    std::function<bool(Object& target, const Argument& argument)> call;
};

}  // namespace spn
