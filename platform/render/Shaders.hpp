#pragma once

namespace spn::shaders {

// Shader bodies in the common subset of GLSL 330 core and GLSL ES 300 (the version line is
// added by WithVersionLine). Attribute locations match GlMesh: 0 position, 1 normal, 2 uv, 3 colour.

// Lit surfaces: colour x texture x vertex colour, lit by up to SceneLighting::kMaxLights (4)
// directional lights and the ambient colour, plus emission and linear fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;

// The rim of a highlighted object: its mesh pushed out from its centre in screen space.
extern const char* const kOutlineVertex;
extern const char* const kFlatFragment;

// Camera-facing particle quads: position, uv, colour per vertex.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// Screen-space UI triangles in pixels: position, uv, colour per vertex. Text pictures are
// white with coverage in alpha, so the vertex colour gives them their colour.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace spn::shaders
