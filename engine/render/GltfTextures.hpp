#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/GltfAccessor.hpp"

namespace spn {
class Texture;
}

namespace spn::gltf {

// The images of a glTF file as textures: decoded as the file is read (tinygltf hands each
// embedded image over), then looked up by material. Each goes through the image files' own
// check (PNG only, one texture's pixel budget), and a file's images share that one budget
// between them, so that many small files' worth of headers cannot add up to gigabytes.
class FileTextures {
public:
    // Makes `loader` decode the images of the next file it reads into `model` into this.
    void Attach(tinygltf::TinyGLTF& loader, const tinygltf::Model& model);
    // The base colour texture of a material, with its sampler's wrap and filter; null when the
    // material has none (or names one of another uv set, an image not embedded, or none at all).
    std::shared_ptr<Texture> BaseColor(const tinygltf::Model& model, int materialIndex) const;

private:
    static bool Decode(tinygltf::Image* image, int imageIndex, std::string* error, std::string* warning, int, int,
                       const unsigned char* bytes, int size, void* self);
    const tinygltf::Model* model_ = nullptr;  // being read: its buffers come before its images
    std::map<int, std::shared_ptr<Texture>> images_;
    uint64_t pixels_ = 0;  // of the images decoded so far
};

}  // namespace spn::gltf
