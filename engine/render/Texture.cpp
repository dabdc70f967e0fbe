#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"

// Private to this file, so other users of stb_image elsewhere never clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// The game ships PNG only; every other decoder is code a hostile file could reach.
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace spn {
namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

uint32_t BigEndian(std::span<const unsigned char> bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
}

// Why stb_image must not see these bytes, or empty. It allocates for a chunk as long as the
// chunk says before reading it (2 GB for a 95-byte file), and copies an empty first image data
// chunk from a buffer it has not made yet (a null pointer, which the optimiser may take as a
// promise that the buffer exists). Both found by fuzzing; no encoder writes such files.
std::string ChunkProblem(std::span<const unsigned char> bytes) {
    bool seenData = false;
    // A chunk is its length, its type, its data and a checksum.
    for (size_t at = 8; bytes.size() - at >= 8;) {
        const uint32_t length = BigEndian(bytes, at);
        const unsigned char* type = bytes.data() + at + 4;
        const bool data = std::memcmp(type, "IDAT", 4) == 0;
        if (data && !seenData && length == 0) return "its first image data chunk is empty";
        const size_t rest = bytes.size() - at - 8;
        if (length > rest || rest - length < 4)
            return "the chunk at byte " + std::to_string(at) + " runs past the end of the file";
        if (std::memcmp(type, "IEND", 4) == 0) break;
        seenData = seenData || data;
        at += 8 + size_t{length} + 4;
    }
    return {};
}

}  // namespace

std::shared_ptr<Texture> Texture::Create(int width, int height, const glm::vec4& fill) {
    auto texture = std::make_shared<Texture>();
    texture->width = std::max(1, width);
    texture->height = std::max(1, height);
    texture->pixels.resize(static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4);
    texture->Fill(fill);
    return texture;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (!InBounds(x, y) || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return glm::vec4(0.0f);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& colour) {
    if (!InBounds(x, y) || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(colour.r);
    p[1] = ToByte(colour.g);
    p[2] = ToByte(colour.b);
    p[3] = ToByte(colour.a);
    ++version;
}

glm::vec4 Texture::GetPixelAt(const glm::vec2& uv) const {
    if (width <= 0 || height <= 0) return glm::vec4(0.0f);
    auto index = [&](float t, int size) {
        int i = static_cast<int>(std::floor(t * static_cast<float>(size)));
        if (wrap == TextureWrap::Repeat) i = ((i % size) + size) % size;
        return std::clamp(i, 0, size - 1);
    };
    return GetPixel(index(uv.x, width), index(uv.y, height));
}

void Texture::Fill(const glm::vec4& colour) {
    const uint8_t rgba[4] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)};
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::memcpy(&pixels[i], rgba, 4);
    ++version;
}

std::optional<PngSize> ReadPngSize(std::span<const unsigned char> bytes, std::string* error) {
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        if (error) *error = "not a PNG image (textures are PNG files)";
        return std::nullopt;
    }
    // The first chunk is the header: width and height, big-endian, at bytes 16 and 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        if (error) *error = "not a readable image (a PNG without its header)";
        return std::nullopt;
    }
    return PngSize{BigEndian(bytes, 16), BigEndian(bytes, 20)};
}

std::shared_ptr<Texture> DecodeTexture(std::span<const unsigned char> bytes, std::string* error) {
    int w = 0, h = 0, channels = 0;
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "the image is too large";
        return nullptr;
    }
    // Checked by the header before any decoding, whatever the file's name says.
    const std::optional<PngSize> size = ReadPngSize(bytes, error);
    if (!size) return nullptr;
    if (size->pixels() > static_cast<uint64_t>(kMaxTexturePixels)) {
        if (error)
            *error = std::to_string(size->width) + " x " + std::to_string(size->height) +
                     " pixels is past the budget of " + std::to_string(kMaxTexturePixels) +
                     " pixels (4096 x 4096) for one texture";
        return nullptr;
    }
    if (const std::string problem = ChunkProblem(bytes); !problem.empty()) {
        if (error) *error = "not a readable image (" + problem + ")";
        return nullptr;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string("not a readable image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->width = w;
    texture->height = h;
    texture->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Files store the top row first; ours is the bottom one.
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&texture->pixels[static_cast<size_t>(h - 1 - y) * row], data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    return texture;
}

std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeTexture(bytes, error);
}

}  // namespace spn

// Image files, and "builtin:white" / "builtin:black" for a plain 1x1 texture.
SPN_REGISTER_ASSET_LOADER(spn::Texture, [](spn::AssetLoad& load) -> std::shared_ptr<spn::Texture> {
    if (load.path() == "builtin:white") return spn::Texture::Create(1, 1, glm::vec4(1.0f));
    if (load.path() == "builtin:black") return spn::Texture::Create(1, 1, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    std::string error;
    auto texture = spn::LoadTextureFile(load.file(), &error);
    if (!texture) load.Fail(error);
    return texture;
})
