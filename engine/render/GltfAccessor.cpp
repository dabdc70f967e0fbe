/*
 * Turns a glTF accessor into typed reads over raw buffer bytes. The constructor follows accessor,
 * buffer view and buffer, checks that the elements lie inside them, and only then sets the base
 * pointer and count. Get and GetIndex compute an address from these without checking it, so
 * callers look at the error string first and stay below count() and components(). A reader points
 * into the model and refers to the caller's string, so both must outlive it.
 */
#include "engine/render/GltfAccessor.hpp"

#include <algorithm>
#include <cstring>

namespace spn::gltf {

// Success leaves the error string untouched, so it must be empty beforehand to tell the outcome.
// Every failure returns with count_ still 0.
AccessorReader::AccessorReader(const tinygltf::Model& model, int accessorIndex, std::string& error) : error_(error) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
        error_ = "accessor " + std::to_string(accessorIndex) + " does not exist";
        return;
    }
    accessor_ = &model.accessors[static_cast<size_t>(accessorIndex)];
    if (accessor_->sparse.isSparse) {
        error_ = "sparse accessors are not supported";
        return;
    }
    if (accessor_->bufferView < 0 || accessor_->bufferView >= static_cast<int>(model.bufferViews.size())) {
        error_ = "accessor " + std::to_string(accessorIndex) + " has no buffer view";
        return;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor_->bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        error_ = "buffer view " + std::to_string(accessor_->bufferView) + " names a missing buffer";
        return;
    }
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor_->type));
    componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor_->componentType));
    if (components_ <= 0 || componentSize_ <= 0) {
        error_ = "accessor " + std::to_string(accessorIndex) + " has an unknown element type";
        return;
    }
    const size_t elementSize = static_cast<size_t>(components_ * componentSize_);
    // A stride of zero means tightly packed elements: three floats are 12 bytes apart.
    stride_ = view.byteStride ? view.byteStride : elementSize;
    // Offsets, lengths and counts come from the file: compared by subtraction and division,
    // since their sums and products could wrap round and pass.
    const size_t count = accessor_->count;
    const size_t offset = accessor_->byteOffset;
    const bool viewFits = view.byteOffset <= data.size() && view.byteLength <= data.size() - view.byteOffset;
    // The last element needs its own size, not a whole stride. With a 44-byte view, offset 0,
    // stride 16 and 12-byte elements, (44 - 12) / 16 = 2, so count - 1 may be 2 and three elements
    // fit.
    const bool elementsFit = count == 0 || (offset <= view.byteLength && elementSize <= view.byteLength - offset &&
                                            count - 1 <= (view.byteLength - offset - elementSize) / stride_);
    if (!viewFits || !elementsFit) {
        error_ = "accessor " + std::to_string(accessorIndex) + " reads past the end of its buffer";
        return;
    }
    base_ = count == 0 ? data.data() : data.data() + view.byteOffset + offset;
    count_ = count;
}

float AccessorReader::Get(size_t element, int component) const {
    const unsigned char* p = base_ + element * stride_ + static_cast<size_t>(component * componentSize_);
    switch (accessor_->componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            // Copied bytewise, since the address need not be aligned for the type; the wider
            // integers below do the same.
            std::memcpy(&v, p, 4);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return accessor_->normalized ? *p / 255.0f : *p;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto v = static_cast<float>(static_cast<int8_t>(*p));
            // The signed range reaches one further down than up: -128 / 127 lies just below -1 and
            // is clamped.
            return accessor_->normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return accessor_->normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p, 2);
            return accessor_->normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            // A float is exact for whole numbers only up to 2^24; GetIndex avoids that loss.
            return static_cast<float>(v);
        }
        default:
            return 0.0f;
    }
}

// Reads an element's first component as a whole number. Other component types give 0, so callers
// ask IsIndexType first.
uint32_t AccessorReader::GetIndex(size_t element) const {
    const unsigned char* p = base_ + element * stride_;
    switch (accessor_->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0;
    }
}

// accessor_ is still null when the accessor index was out of range, hence the first test.
bool AccessorReader::IsIndexType() const {
    return accessor_ && components_ == 1 &&
           (accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
            accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
            accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
}

// Such values reach 65535 at most, which Get returns exactly as a float.
bool AccessorReader::IsUnsignedWhole() const {
    return accessor_ && !accessor_->normalized &&
           (accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
            accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
}

}  // namespace spn::gltf
