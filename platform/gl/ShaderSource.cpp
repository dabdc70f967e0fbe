/*
 * Chooses the GLSL header for the current context and puts it before a shader body.
 */
#include "platform/gl/ShaderSource.hpp"

#include <cstring>

#include "platform/gl/Gl.hpp"

namespace spn::gl {

ShaderDialect CurrentDialect() { return epoxy_is_desktop_gl() ? ShaderDialect::Desktop330 : ShaderDialect::Es300; }

std::string WithVersionLine(std::string_view body, ShaderDialect dialect) {
    // The version directive has to precede all other code, so the body is appended after it.
    std::string out = dialect == ShaderDialect::Desktop330
                          ? "#version 330 core\n"
                          : "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
    out.append(body);
    return out;
}

}  // namespace spn::gl
