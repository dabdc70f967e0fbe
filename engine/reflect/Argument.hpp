#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace spn {

class Asset;

// A value of another scene type (a vector, a record...) that an operation takes, by its C++ type.
struct BoxedValue {
    std::type_index type;
    std::shared_ptr<const void> value;

    template <class T>
    static BoxedValue Of(T v) {
        return {std::type_index(typeid(T)), std::make_shared<const T>(std::move(v))};
    }
    template <class T>
    const T* As() const {
        return type == std::type_index(typeid(T)) ? static_cast<const T*>(value.get()) : nullptr;
    }
};

// One argument of a registered operation: none, or a value of a scene-writable kind.
using Argument =
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>, std::shared_ptr<Asset>, BoxedValue>;
// The arguments of one call, in parameter order.
using Arguments = std::vector<Argument>;

// The kinds in the order of Argument's alternatives.
enum class ArgumentKind { None, Bool, Int, Float, String, Reference, Asset, Value };

inline ArgumentKind KindOf(const Argument& argument) { return static_cast<ArgumentKind>(argument.index()); }

const char* ArgumentKindName(ArgumentKind kind);

}  // namespace spn
