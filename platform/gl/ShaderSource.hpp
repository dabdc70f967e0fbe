#pragma once
#include <string>
#include <string_view>

namespace spn::gl {

// Shaders are written in the common subset of GLSL 330 core and GLSL ES 300; only the
// first lines differ. This is the one seam between the two.
enum class ShaderDialect { Desktop330, Es300 };

// The dialect of the current context (GLES contexts report "OpenGL ES" in their version).
ShaderDialect CurrentDialect();

// The version line (and for ES the default precisions) followed by the body.
std::string WithVersionLine(std::string_view body, ShaderDialect dialect);

}  // namespace spn::gl
