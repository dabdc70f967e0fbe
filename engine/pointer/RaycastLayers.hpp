#pragma once
#include <cstdint>

namespace spn {

// Objects on this layer are passed through by pointer rays and by casts against the default
// layers: a scene puts what must not catch a tap (a glass pane, a decal) on it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

}  // namespace spn
