/*
 * Builds a GL program from two shader bodies and answers uniform lookups from a cache. The
 * constructor compiles both stages, links them and keeps the program's name only if every step
 * succeeds, so a failure leaves id_ at 0. The setters go through Uniform and write to the program
 * currently in use, so Use comes before Set.
 */
#include "platform/gl/GlProgram.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Log.hpp"
#include "platform/gl/ShaderSource.hpp"

namespace spn::gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is allocated, so an object without a log gives an empty string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, after logging the driver's message and deleting the shader, so the caller
// has only successful stages to clean up.
GLuint Compile(GLenum stage, std::string_view body, const std::string& name) {
    const std::string source = WithVersionLine(body, CurrentDialect());
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        LogError(fmt::format("renderer: the {} shader of '{}' does not compile: {}",
                             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name, InfoLog(shader, false)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody)
    : name_(std::move(name)) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, name_);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, name_);
    // Both stages are compiled before either result is tested, so errors in both are logged in one
    // go.
    if (vs != 0 && fs != 0) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE)
            id_ = program;
        else {
            LogError(fmt::format("renderer: the program '{}' does not link: {}", name_, InfoLog(program, true)));
            glDeleteProgram(program);
        }
    }
    // A linked program keeps its attached shaders alive; deleting them here only drops our hold,
    // and they go when the program does.
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : name_(std::move(other.name_)),
      id_(std::exchange(other.id_, 0)),
      uniforms_(std::move(other.uniforms_)),
      byPointer_(std::move(other.byPointer_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) glDeleteProgram(id_);
        name_ = std::move(other.name_);
        id_ = std::exchange(other.id_, 0);
        uniforms_ = std::move(other.uniforms_);
        byPointer_ = std::move(other.byPointer_);
    }
    return *this;
}

// Looks up the address, then the text, then asks GL, and remembers the answer under both keys. A
// missing uniform is remembered as -1 too, which the glUniform calls silently ignore.
GLint GlProgram::Uniform(const char* name) {
    // A matching address is trusted without comparing the text, so a caller must not reuse one
    // buffer for different names.
    for (const auto& [pointer, location] : byPointer_)
        if (pointer == name) return location;
    GLint location = -1;
    bool known = false;
    for (const auto& [text, loc] : uniforms_)
        if (text == name) {
            location = loc;
            known = true;
            break;
        }
    if (!known) {
        location = id_ != 0 ? glGetUniformLocation(id_, name) : -1;
        uniforms_.emplace_back(name, location);
    }
    byPointer_.emplace_back(name, location);
    return location;
}

}  // namespace spn::gl
