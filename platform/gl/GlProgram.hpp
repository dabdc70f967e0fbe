#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gl/Gl.hpp"

namespace spn::gl {

// A linked vertex + fragment program. Invalid (and logged) when a stage fails to compile
// or link; drawing with an invalid program is skipped by its users.
class GlProgram {
public:
    GlProgram() = default;
    // `name` only labels the log lines. Sources are bodies without the version line.
    GlProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool IsValid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);

    void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
    void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
    void Set(const char* name, const glm::vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, const glm::vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const glm::vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const glm::mat3& m) { glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* name, const glm::mat4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }
    // An array uniform from its first element.
    void Set(const char* name, std::span<const glm::mat4> m) {
        if (!m.empty()) glUniformMatrix4fv(Uniform(name), static_cast<GLsizei>(m.size()), GL_FALSE, &m[0][0][0]);
    }

private:
    std::string name_;
    GLuint id_ = 0;
    // Names are string literals: found by pointer first, by text otherwise. Only a handful per program.
    std::vector<std::pair<std::string, GLint>> uniforms_;
    std::vector<std::pair<const char*, GLint>> byPointer_;
};

}  // namespace spn::gl
