#pragma once
#include <array>
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/EnumNames.hpp"

namespace spn {

class Json;
class LoadContext;
template <class T>
struct FieldCodec;

// Axes along which a body may not move or about which it may not turn, in world axes.
// Flags: combine with |. Scene files give a name, a number, or a list of names.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
constexpr RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) { return (value & flags) == flags; }

constexpr auto EnumNames(RigidbodyConstraints) {
    using C = RigidbodyConstraints;
    return std::to_array<EnumName<C>>({{"None", C::None},
                                       {"FreezePositionX", C::FreezePositionX},
                                       {"FreezePositionY", C::FreezePositionY},
                                       {"FreezePositionZ", C::FreezePositionZ},
                                       {"FreezeRotationX", C::FreezeRotationX},
                                       {"FreezeRotationY", C::FreezeRotationY},
                                       {"FreezeRotationZ", C::FreezeRotationZ},
                                       {"FreezePosition", C::FreezePosition},
                                       {"FreezeRotation", C::FreezeRotation},
                                       {"FreezeAll", C::FreezeAll}});
}

// A name, a list of names (["FreezePositionY", "FreezeRotation"]), or the bits as a number.
template <>
struct FieldCodec<RigidbodyConstraints> {
    static void Read(const Json& j, RigidbodyConstraints& out, LoadContext& ctx);
    static nlohmann::json Write(const RigidbodyConstraints& value);
};

}  // namespace spn
