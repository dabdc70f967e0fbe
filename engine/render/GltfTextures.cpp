/*
 * Decodes a glTF file's images while tinygltf parses it, then hands them out by material. Attach
 * has to run before each load: it clears what an earlier file left and registers Decode, which
 * stores each accepted image under its index and adds its pixels to a shared total. BaseColor
 * later follows material, texture and image index into that store. The model and this object must
 * stay in place during the load, since the loader's callback uses both.
 */
#include "engine/render/GltfTextures.hpp"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/render/Texture.hpp"

namespace spn::gltf {

namespace {
constexpr int kClampToEdge = 33071;
constexpr int kNearest = 9728;

bool ViewInBuffer(const tinygltf::Model& model, int viewIndex) {
    // The cast turns a negative index into a huge number, so this one comparison refuses it as
    // well.
    if (static_cast<size_t>(viewIndex) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(viewIndex)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const size_t size = model.buffers[static_cast<size_t>(view.buffer)].data.size();
    return view.byteOffset <= size && view.byteLength <= size - view.byteOffset;
}
}  // namespace

void FileTextures::Attach(tinygltf::TinyGLTF& loader, const tinygltf::Model& model) {
    model_ = &model;
    images_.clear();
    pixels_ = 0;
    loader.SetImageLoader(&FileTextures::Decode, this);
}

bool FileTextures::Decode(tinygltf::Image* source, int imageIndex, std::string* error, std::string*, int, int,
                          const unsigned char* bytes, int size, void* self) {
    // The callback is a static function, so the object comes back through the pointer Attach
    // registered.
    auto& textures = *static_cast<FileTextures*>(self);
    const std::span<const unsigned char> image(bytes, static_cast<size_t>(std::max(size, 0)));
    auto refuse = [&](const std::string& why) {
        if (error) *error += "image " + std::to_string(imageIndex) + " cannot be decoded: " + why + "\n";
        return false;
    };
    // tinygltf hands over a buffer view's bytes without checking that the view lies inside
    // its buffer; nothing of them is read before this.
    if (source && source->bufferView >= 0 && !ViewInBuffer(*textures.model_, source->bufferView))
        return refuse("its buffer view " + std::to_string(source->bufferView) + " reaches past the end of its buffer");
    std::string why;
    // The size is read ahead of decoding, so the budget is tested before work is spent on the
    // pixels.
    const std::optional<PngSize> header = ReadPngSize(image, &why);
    if (!header) return refuse(why);
    // An image past the budget on its own is refused below as an image file would be. Compared
    // by subtraction (pixels_ never passes the budget): a sum of file-given sizes could wrap.
    const uint64_t budget = static_cast<uint64_t>(kMaxTexturePixels);
    // The budget is 16777216 pixels. With 12000000 used, 4777216 remain: a 2048 x 2048 image
    // (4194304) passes, and a second one is refused.
    if (header->pixels() <= budget && header->pixels() > budget - textures.pixels_)
        return refuse(std::to_string(header->width) + " x " + std::to_string(header->height) +
                      " more pixels take the model's images past the budget of " + std::to_string(kMaxTexturePixels) +
                      " pixels (4096 x 4096) they share");
    auto texture = DecodeTexture(image, &why);
    if (!texture) return refuse(why);
    // Counted only after decoding succeeded, so a refused image uses up none of the budget.
    textures.pixels_ += header->pixels();
    textures.images_[imageIndex] = std::move(texture);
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
    // Without a valid sampler the texture keeps the wrap and filter it already has.
    if (texture.sampler >= 0 && texture.sampler < static_cast<int>(model.samplers.size())) {
        const tinygltf::Sampler& sampler = model.samplers[static_cast<size_t>(texture.sampler)];
        // Only wrapS and magFilter are consulted. Any wrap other than clamping becomes Repeat, and
        // any filter other than nearest becomes Bilinear.
        image->second->wrap = sampler.wrapS == kClampToEdge ? TextureWrap::Clamp : TextureWrap::Repeat;
        image->second->filter = sampler.magFilter == kNearest ? TextureFilter::Point : TextureFilter::Bilinear;
    }
    return image->second;
}

}  // namespace spn::gltf
