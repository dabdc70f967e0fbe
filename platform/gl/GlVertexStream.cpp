/*
 * Records a float vertex layout once in a vertex array, so that later frames only bind and refill
 * the buffer.
 */
#include "platform/gl/GlVertexStream.hpp"

namespace spn::gl {

GlVertexStream::GlVertexStream(size_t stride, std::initializer_list<Attribute> attributes) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    // The buffer must be bound before the loop, because each attribute pointer captures the
    // current array buffer.
    Bind();
    GLuint location = 0;
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(a.offset));
        ++location;
    }
    glBindVertexArray(0);
}

GlVertexStream::~GlVertexStream() {
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

void GlVertexStream::Bind() const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

}  // namespace spn::gl
