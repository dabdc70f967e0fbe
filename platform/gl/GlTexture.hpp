#pragma once
#include <cstdint>

#include "platform/gl/Gl.hpp"

namespace spn::gl {

// One RGBA8 texture on the GPU. Upload keeps the texture object: pixels of the same size
// go in place (glTexSubImage2D), so surfaces that change at run time are not recreated.
class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // `rgba` is width*height*4 bytes, rows bottom-up as GL reads them.
    void Upload(int width, int height, const uint8_t* rgba, bool linearFilter = true, bool repeat = true);
    void Bind(int unit) const;

    bool IsValid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // How many uploads recreated the storage (a size change); in-place updates do not count.
    int allocations() const { return allocations_; }

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    int allocations_ = 0;
};

}  // namespace spn::gl
