#include "platform/gl/FramebufferReadback.hpp"


#include "platform/gl/Gl.hpp"

namespace spn::gl {

Pixels ReadBackBuffer(int width, int height) {
    Pixels image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    const size_t stride = static_cast<size_t>(width) * 3;
    // RGBA is the one read format every GL and GLES must offer; the alpha is dropped below.
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; image files from the top.
    image.pixels.resize(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = bottomUp.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        uint8_t* to = image.pixels.data() + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return image;
}

}  // namespace spn::gl
