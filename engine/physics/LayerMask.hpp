#pragma once
#include <cstdint>
#include <initializer_list>

#include <nlohmann/json_fwd.hpp>

namespace spn {

class Json;
class LoadContext;
template <class T>
struct FieldCodec;

// A set of the 32 object layers, one bit per layer (GameObject::layer()).
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// A layer mask as a scene field: a number (bits), or a list of layer numbers in the file.
struct LayerMask {
    uint32_t bits = kAllLayers;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t value) : bits(value) {}
    constexpr operator uint32_t() const { return bits; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer & 1u) != 0; }

    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        uint32_t out = 0;
        for (int layer : layers)
            if (layer >= 0 && layer < 32) out |= 1u << layer;
        return LayerMask(out);
    }
};

// A number (-1 for every layer), or a list of layer numbers: [0, 8, 9].
template <>
struct FieldCodec<LayerMask> {
    static void Read(const Json& j, LayerMask& out, LoadContext& ctx);
    static nlohmann::json Write(const LayerMask& value);
};

}  // namespace spn
