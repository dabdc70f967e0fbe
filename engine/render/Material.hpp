#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/Asset.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/render/Texture.hpp"

namespace spn {

// How a surface is blended over what is behind it.
enum class RenderMode { Opaque, Cutout, Transparent, Additive };
constexpr auto EnumNames(RenderMode) {
    return std::to_array<EnumName<RenderMode>>({
        {"Opaque", RenderMode::Opaque},
        {"Cutout", RenderMode::Cutout},
        {"Transparent", RenderMode::Transparent},
        {"Additive", RenderMode::Additive},
    });
}

// The look of a surface: a colour times an optional texture, a blend mode, and a few named
// parameters ("glossiness", "emission"...) that shaders may read. Materials are shared by
// the renderers that use them; changing one changes them all (Clone() first for one renderer
// alone). Every change through the setters bumps `version`.
//
// JSON asset (comments allowed), every key optional:
//   { "color": "#FF8800" | [r,g,b,a], "texture": "textures/body.png", "renderMode": "Opaque",
//     "textureScale": [1,1], "textureOffset": [0,0], "cutoff": 0.5, "unlit": false,
//     "floats": { "glossiness": 0.5 }, "colors": { "emission": "#000000" } }
class Material : public Asset {
public:
    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;  // null: white
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    RenderMode renderMode = RenderMode::Opaque;
    float cutoff = 0.5f;  // alpha below this is discarded in Cutout mode
    bool unlit = false;   // ignores lights
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, glm::vec4, std::less<>> colors;
    uint64_t version = 0;

    static std::shared_ptr<Material> Create(const glm::vec4& colour = glm::vec4(1.0f));
    // A copy with its own parameters (the texture stays shared).
    std::shared_ptr<Material> Clone() const;

    void SetColor(const glm::vec4& colour);
    void SetTexture(std::shared_ptr<Texture> texture);
    bool HasFloat(std::string_view key) const { return floats.find(key) != floats.end(); }
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    bool HasColor(std::string_view key) const { return colors.find(key) != colors.end(); }
    glm::vec4 GetColor(std::string_view key, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetColor(std::string_view key, const glm::vec4& colour);
    void MarkChanged() { ++version; }
};

// Reads a material document. `loadTexture` turns a texture path into a texture, or null with
// the reason in its second argument. On a malformed document (or a texture that cannot be had)
// returns null, fills `error` and points `at` to the offending value.
using TextureLookup = std::function<std::shared_ptr<Texture>(const std::string& path, std::string& error)>;
std::shared_ptr<Material> ParseMaterial(const Json& json, const TextureLookup& loadTexture, std::string* error,
                                        const Json** at = nullptr);

// "#RRGGBB", "#RRGGBBAA" or [r,g,b] / [r,g,b,a] in 0..1; false with `error` filled otherwise.
bool ParseColor(const Json& json, glm::vec4& out, std::string* error);

}  // namespace spn
