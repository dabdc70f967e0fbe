#pragma once
#include <glm/vec2.hpp>

#include "engine/assets/Asset.hpp"

namespace spn {

// An image for UI graphics: the file at `path` (relative to the asset folder), drawn whole.
// The renderer loads the pixels; the engine only knows the size.
class Sprite final : public Asset {
public:
    glm::ivec2 size{0};  // pixels
};

}  // namespace spn
