#pragma once
// Shared by the glTF readers of this folder; tinygltf itself is compiled in GltfMesh.cpp.
// Every inclusion sees the same options: images are decoded by our own texture reader
// (GltfTextures), and images in files beside a .gltf are not read.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace spn::gltf {

// Reads accessor elements as floats (normalised integers as 0..1, others as their value),
// `components` per element. A bad accessor fills the error given at construction.
class AccessorReader {
public:
    AccessorReader(const tinygltf::Model& model, int accessorIndex, std::string& error);

    size_t count() const { return count_; }
    int components() const { return components_; }
    float Get(size_t element, int component) const;
    uint32_t GetIndex(size_t element) const;
    bool IsIndexType() const;
    // Unsigned byte or short elements, not normalised (joint numbers).
    bool IsUnsignedWhole() const;

private:
    std::string& error_;
    const tinygltf::Accessor* accessor_ = nullptr;
    const unsigned char* base_ = nullptr;
    size_t count_ = 0;
    size_t stride_ = 0;
    int components_ = 0;
    int componentSize_ = 0;
};

}  // namespace spn::gltf
