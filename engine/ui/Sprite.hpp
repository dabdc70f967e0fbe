#pragma once
#include "engine/render/Texture.hpp"

namespace spn {

// An image for UI graphics: a texture (a PNG/JPG under the asset folder) drawn whole over a
// rectangle, so scenes name sprites by the image's path and the renderer uploads them as it
// does any texture.
using Sprite = Texture;

}  // namespace spn
