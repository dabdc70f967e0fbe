#pragma once
#include <array>

#include "engine/reflect/EnumNames.hpp"

namespace spn {

// One colour channel of a painted texture, as counted by coverage.
enum class PaintChannel { Red, Green, Blue, Alpha };
constexpr auto EnumNames(PaintChannel) {
    return std::to_array<EnumName<PaintChannel>>({
        {"Red", PaintChannel::Red},
        {"Green", PaintChannel::Green},
        {"Blue", PaintChannel::Blue},
        {"Alpha", PaintChannel::Alpha},
    });
}

}  // namespace spn
