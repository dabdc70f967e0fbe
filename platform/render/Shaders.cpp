/*
 * Holds the GLSL for the mesh, outline, particle and UI passes, in vertex and fragment pairs. The
 * passes set uniforms by name and feed attributes by location, so a rename or reorder here must be
 * matched in the pass that uses it. Within a pair, the vertex outputs must match the fragment
 * inputs in name and type.
 */
#include "platform/render/Shaders.hpp"

#include "engine/render/Mesh.hpp"

namespace spn::shaders {

// The GLSL text spells out 48, as the C++ constant cannot reach into it. MeshPass sends up to
// kMaxJoints bones, which must fit that array.
static_assert(MeshSkin::kMaxJoints == 48, "kLitVertex's uBones holds MeshSkin::kMaxJoints bones");

// A skinned mesh (uSkinned 1) blends four bones a vertex, each taking the mesh as modelled to
// the object's space as its bone stands now.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in uvec4 aJoints;
layout(location = 5) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uTextureST;
uniform int uSkinned;
uniform mat4 uBones[48];
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 local = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uSkinned != 0) {
        mat4 skin = aWeights.x * uBones[aJoints.x] + aWeights.y * uBones[aJoints.y] +
                    aWeights.z * uBones[aJoints.z] + aWeights.w * uBones[aJoints.w];
        local = skin * local;
        normal = mat3(skin) * normal;
    }
    vec4 world = uModel * local;
    vWorld = world.xyz;
    vNormal = uNormalMatrix * normal;
    vUv = aUv * uTextureST.xy + uTextureST.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Light directions point the way the light travels, hence the minus in the dot product. Unlit
// surfaces skip the lights but still get emission and fog. Fog comes last, so glowing surfaces
// fade too: with start 10 and end 50, a point 30 away gets f = (50 - 30) / 40 = 0.5, half fog
// colour. The lower bound on the divisor covers start equal to end.
const char* const kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform int uUnlit;
uniform float uCutoff;
uniform vec3 uCameraPosition;
uniform vec4 uFog;          // x start, y end, z on (0/1)
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor * texture(uTexture, vUv);
    if (base.a < uCutoff) discard;
    vec3 lit = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < 4; ++i) {
            if (i >= uLightCount) break;
            light += uLightColor[i] * max(dot(n, -uLightDirection[i]), 0.0);
        }
        lit = base.rgb * light;
    }
    lit += uEmission;
    if (uFog.z > 0.5) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
        lit = mix(uFogColor, lit, f);
    }
    fragColor = vec4(lit, base.a);
}
)";

// The direction is scaled to pixels before it is normalised, so the rim is equally wide on a
// viewport that is not square. Clip space spans 2 units across the viewport: 3 pixels of 600 are 3
// x 2 / 600 = 0.01. Multiplying by clip.w cancels the perspective divide, which keeps the width
// the same at any distance. Width 0 leaves the mesh in place, as the marking draw needs.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCenter;       // world centre of the object
uniform vec2 uViewportSize;
uniform float uWidth;       // pixels
void main() {
    vec4 clip = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vec4 centre = uViewProjection * vec4(uCenter, 1.0);
    // Away from the centre on screen: unlike the normals of a hard-edged mesh, this leaves no
    // gaps at the corners.
    vec2 dir = clip.xy / max(clip.w, 0.0001) - centre.xy / max(centre.w, 0.0001);
    dir *= uViewportSize;
    float len = length(dir);
    if (len > 0.0001) dir /= len;
    clip.xy += dir * uWidth * 2.0 / uViewportSize * clip.w;
    gl_Position = clip;
}
)";

// Only coverage matters while the outline pass marks the stencil; the colour counts in the rim
// draw, where its alpha feeds the blending.
const char* const kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Positions are already in world space, so there is no model matrix.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The puff fades linearly from the middle of the quad: uv (0.5, 0.5) keeps full alpha, (0.75, 0.5)
// half, and (1, 0.5) none. The clamp keeps the corners, where r passes 1, from going negative.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uColor;
    if (uHasTexture != 0) {
        c *= texture(uTexture, vUv);
    } else {
        // Without a texture a particle is a soft round puff.
        float r = length(vUv - vec2(0.5)) * 2.0;
        c.a *= clamp(1.0 - r, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Maps pixels to clip space with y upwards: on a screen 800 wide, x 0, 400 and 800 become -1, 0
// and 1.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With the white texture bound this gives the plain vertex colour, so solid and textured graphics
// share it.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace spn::shaders
