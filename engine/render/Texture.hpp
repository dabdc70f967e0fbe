#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Asset.hpp"
#include "engine/reflect/EnumNames.hpp"

namespace spn {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };
constexpr auto EnumNames(TextureWrap) {
    return std::to_array<EnumName<TextureWrap>>({
        {"Repeat", TextureWrap::Repeat},
        {"Clamp", TextureWrap::Clamp},
    });
}
constexpr auto EnumNames(TextureFilter) {
    return std::to_array<EnumName<TextureFilter>>({
        {"Point", TextureFilter::Point},
        {"Bilinear", TextureFilter::Bilinear},
    });
}

// RGBA8 pixels, row 0 at the bottom (uv (0,0)), so they upload to GL as they are.
// A texture comes from a PNG/JPG file (an asset), or is made at run time for code to paint
// into: every change bumps `version`, and the renderer updates its copy in place when the
// version differs from the one it uploaded.
class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;
    uint64_t version = 0;

    // A texture of one colour; sizes below 1 become 1.
    static std::shared_ptr<Texture> Create(int width, int height, const glm::vec4& fill = glm::vec4(1.0f));

    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Outside the texture: reads transparent black, writes nothing.
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& colour);
    // Sampled at uv with the wrap mode, nearest pixel.
    glm::vec4 GetPixelAt(const glm::vec2& uv) const;
    void Fill(const glm::vec4& colour);
    // For code that writes into `pixels` directly.
    void MarkChanged() { ++version; }
};

// The most pixels one texture may hold (64 MB as RGBA), checked from the header before decoding.
inline constexpr int64_t kMaxTexturePixels = int64_t{4096} * 4096;

struct PngSize {
    uint64_t width = 0, height = 0;
    uint64_t pixels() const { return width * height; }
};
// The size a PNG's header gives, read before any decoding; nullopt (and `error`) for bytes
// that are not a PNG with its header, whatever the file is called.
std::optional<PngSize> ReadPngSize(std::span<const unsigned char> bytes, std::string* error);

// Decodes PNG bytes into a texture (bottom row first). On failure (another format, whatever
// the file is called; more pixels than kMaxTexturePixels) returns null and fills `error`.
std::shared_ptr<Texture> DecodeTexture(std::span<const unsigned char> bytes, std::string* error);
std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& file, std::string* error);

}  // namespace spn
