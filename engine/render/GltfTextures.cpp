#include "engine/render/GltfTextures.hpp"

#include <span>

#include "engine/render/Texture.hpp"

namespace spn::gltf {

namespace {
constexpr int kClampToEdge = 33071;
constexpr int kNearest = 9728;
}  // namespace

void FileTextures::Attach(tinygltf::TinyGLTF& loader) {
    images_.clear();
    loader.SetImageLoader(&FileTextures::Decode, this);
}

bool FileTextures::Decode(tinygltf::Image*, int imageIndex, std::string* error, std::string*, int, int,
                          const unsigned char* bytes, int size, void* self) {
    std::string why;
    auto texture = DecodeTexture(std::span<const unsigned char>(bytes, static_cast<size_t>(std::max(size, 0))), &why);
    if (!texture) {
        if (error) *error += "image " + std::to_string(imageIndex) + " cannot be decoded: " + why + "\n";
        return false;
    }
    static_cast<FileTextures*>(self)->images_[imageIndex] = std::move(texture);
    return true;
}

std::shared_ptr<Texture> FileTextures::BaseColor(const tinygltf::Model& model, int materialIndex) const {
    if (materialIndex < 0 || materialIndex >= static_cast<int>(model.materials.size())) return nullptr;
    const tinygltf::TextureInfo& info =
        model.materials[static_cast<size_t>(materialIndex)].pbrMetallicRoughness.baseColorTexture;
    // Only the first uv set is read.
    if (info.index < 0 || info.index >= static_cast<int>(model.textures.size()) || info.texCoord != 0) return nullptr;
    const tinygltf::Texture& texture = model.textures[static_cast<size_t>(info.index)];
    auto image = images_.find(texture.source);
    if (image == images_.end()) return nullptr;
    if (texture.sampler >= 0 && texture.sampler < static_cast<int>(model.samplers.size())) {
        const tinygltf::Sampler& sampler = model.samplers[static_cast<size_t>(texture.sampler)];
        image->second->wrap = sampler.wrapS == kClampToEdge ? TextureWrap::Clamp : TextureWrap::Repeat;
        image->second->filter = sampler.magFilter == kNearest ? TextureFilter::Point : TextureFilter::Bilinear;
    }
    return image->second;
}

}  // namespace spn::gltf
