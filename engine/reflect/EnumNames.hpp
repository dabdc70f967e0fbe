#pragma once
#include <array>
#include <string_view>
#include <type_traits>

namespace spn {

// One name of an enum as scene files spell it. Beside the enum, in its namespace:
//     constexpr auto EnumNames(ForceMode) { return std::to_array<spn::EnumName<ForceMode>>({...}); }
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// Enums that list their names through an EnumNames function found by argument lookup.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {EnumNames(e)};
};

}  // namespace spn
