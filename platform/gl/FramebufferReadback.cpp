#include "platform/gl/FramebufferReadback.hpp"

#include <cstring>

#include "platform/gl/Gl.hpp"

namespace spn::gl {

Pixels ReadBackBuffer(int width, int height) {
    Pixels image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(stride * static_cast<size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; image files from the top.
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * stride,
                    bottomUp.data() + static_cast<size_t>(height - 1 - y) * stride, stride);
    return image;
}

}  // namespace spn::gl
