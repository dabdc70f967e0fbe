#pragma once
#include "platform/image/PngFile.hpp"

namespace spn::gl {

// The colour of the default framebuffer's back buffer as drawn so far this frame (call it
// after drawing, before the swap), as RGB rows from the top down.
Pixels ReadBackBuffer(int width, int height);

}  // namespace spn::gl
