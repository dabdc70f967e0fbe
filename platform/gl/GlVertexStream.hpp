#pragma once
#include <cstddef>
#include <initializer_list>

#include "platform/gl/Gl.hpp"

namespace spn::gl {

// A vertex array over one array buffer that its user refills every frame (particle quads,
// UI quads): float attributes at locations 0, 1, 2... in the order given.
class GlVertexStream {
public:
    struct Attribute {
        GLint components;
        size_t offset;
    };

    GlVertexStream(size_t stride, std::initializer_list<Attribute> attributes);
    ~GlVertexStream();
    GlVertexStream(const GlVertexStream&) = delete;
    GlVertexStream& operator=(const GlVertexStream&) = delete;

    // Binds the vertex array and its buffer as GL_ARRAY_BUFFER, ready for glBufferData.
    void Bind() const;

private:
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
};

}  // namespace spn::gl
