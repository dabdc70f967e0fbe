// glTF meshes. tinygltf is compiled here and only here; images inside glTF files are not
// decoded (materials come from our own material files), so it needs no stb_image.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.hpp"

namespace spn {
namespace {

bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;
}

// External buffers come from the model's own folder only: a uri that climbs out of it or is
// absolute is not found, and no shell-style expansion runs on it.
bool InsideFolder(const std::string& file, void* folder) {
    const std::filesystem::path base = static_cast<const std::filesystem::path*>(folder)->lexically_normal();
    const std::filesystem::path rel =
        std::filesystem::path(file).lexically_normal().lexically_relative(base.empty() ? "." : base);
    return !rel.empty() && !rel.is_absolute() && *rel.begin() != "..";
}
bool ConfinedExists(const std::string& file, void* folder) {
    std::error_code ec;
    return InsideFolder(file, folder) && std::filesystem::is_regular_file(file, ec);
}
std::string KeepPath(const std::string& file, void*) { return file; }
bool ConfinedRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* folder) {
    std::ifstream in;
    if (InsideFolder(file, folder)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
        if (err) *err += "a buffer file outside the model's folder or not there\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Reads accessor elements as floats (or normalised integers), `components` per element.
class AccessorReader {
public:
    AccessorReader(const tinygltf::Model& model, int accessorIndex, std::string& error) : error_(error) {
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
        stride_ = view.byteStride ? view.byteStride : elementSize;
        const size_t start = view.byteOffset + accessor_->byteOffset;
        const size_t count = accessor_->count;
        const size_t needed = count == 0 ? 0 : start + (count - 1) * stride_ + elementSize;
        if (view.byteOffset + view.byteLength > data.size() || needed > view.byteOffset + view.byteLength) {
            error_ = "accessor " + std::to_string(accessorIndex) + " reads past the end of its buffer";
            return;
        }
        base_ = data.data() + start;
        count_ = count;
    }

    bool ok() const { return base_ != nullptr || (accessor_ && accessor_->count == 0 && error_.empty()); }
    size_t count() const { return count_; }
    int components() const { return components_; }

    float Get(size_t element, int component) const {
        const unsigned char* p = base_ + element * stride_ + static_cast<size_t>(component * componentSize_);
        switch (accessor_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return accessor_->normalized ? *p / 255.0f : *p;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const auto v = static_cast<float>(static_cast<int8_t>(*p));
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
                return static_cast<float>(v);
            }
            default:
                return 0.0f;
        }
    }
    uint32_t GetIndex(size_t element) const {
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
    bool IsIndexType() const {
        return accessor_ && components_ == 1 &&
               (accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                accessor_->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    }

private:
    std::string& error_;
    const tinygltf::Accessor* accessor_ = nullptr;
    const unsigned char* base_ = nullptr;
    size_t count_ = 0;
    size_t stride_ = 0;
    int components_ = 0;
    int componentSize_ = 0;
};

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

class MeshBaker {
public:
    MeshBaker(const tinygltf::Model& model, Mesh& out) : model_(model), out_(out) {}

    bool AddMesh(int meshIndex, const glm::mat4& matrix) {
        if (meshIndex < 0 || meshIndex >= static_cast<int>(model_.meshes.size()))
            return Fail("a node names mesh " + std::to_string(meshIndex) + ", which does not exist");
        const tinygltf::Mesh& mesh = model_.meshes[static_cast<size_t>(meshIndex)];
        if (out_.name.empty()) out_.name = mesh.name;
        for (size_t p = 0; p < mesh.primitives.size(); ++p)
            if (!AddPrimitive(mesh, p, matrix)) return false;
        return true;
    }

    bool AddNode(int nodeIndex, const glm::mat4& parent, int depth) {
        if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model_.nodes.size()))
            return Fail("node " + std::to_string(nodeIndex) + " does not exist");
        if (depth > 64) return Fail("the node tree is deeper than 64 levels (a cycle?)");
        const tinygltf::Node& node = model_.nodes[static_cast<size_t>(nodeIndex)];
        const glm::mat4 m = parent * NodeMatrix(node);
        if (node.mesh >= 0 && !AddMesh(node.mesh, m)) return false;
        for (int child : node.children)
            if (!AddNode(child, m, depth + 1)) return false;
        return true;
    }

    const std::string& error() const { return error_; }
    // Some primitive came without normals: the caller computes them all.
    bool missingNormals() const { return missingNormals_; }

private:
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    bool AddPrimitive(const tinygltf::Mesh& mesh, size_t index, const glm::mat4& matrix) {
        const tinygltf::Primitive& prim = mesh.primitives[index];
        const std::string where = "mesh \"" + mesh.name + "\" primitive " + std::to_string(index) + ": ";
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
            return true;  // points and lines have no surface to draw
        }
        auto position = prim.attributes.find("POSITION");
        if (position == prim.attributes.end()) return Fail(where + "has no POSITION attribute");
        std::string why;
        AccessorReader positions(model_, position->second, why);
        if (!why.empty()) return Fail(where + why);
        if (positions.components() != 3) return Fail(where + "POSITION is not a 3-vector");

        const uint32_t first = static_cast<uint32_t>(out_.vertices.size());
        const size_t n = positions.count();
        // Our x is glTF's mirrored: right-handed to left-handed.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 p =
                glm::vec3(matrix * glm::vec4(positions.Get(i, 0), positions.Get(i, 1), positions.Get(i, 2), 1.0f));
            p.x = -p.x;
            out_.vertices.push_back(p);
        }

        auto readOptional = [&](const char* name, int minComponents, auto&& store) -> bool {
            auto it = prim.attributes.find(name);
            if (it == prim.attributes.end()) return true;
            AccessorReader reader(model_, it->second, why);
            if (!why.empty()) return Fail(where + name + ": " + why);
            if (reader.count() != n)
                return Fail(where + name + " has " + std::to_string(reader.count()) + " entries for " +
                            std::to_string(n) + " vertices");
            if (reader.components() < minComponents) return Fail(where + name + " has too few components");
            store(reader);
            return true;
        };
        bool gotNormals = false, gotUv = false, gotColors = false;
        if (!readOptional("NORMAL", 3, [&](const AccessorReader& r) {
                gotNormals = true;
                out_.normals.resize(first);
                for (size_t i = 0; i < n; ++i) {
                    glm::vec3 v = normalMatrix * glm::vec3(r.Get(i, 0), r.Get(i, 1), r.Get(i, 2));
                    v.x = -v.x;
                    const float len = glm::length(v);
                    out_.normals.push_back(len > 0.0f ? v / len : glm::vec3(0, 1, 0));
                }
            }))
            return false;
        if (!readOptional("TEXCOORD_0", 2, [&](const AccessorReader& r) {
                gotUv = true;
                out_.uv.resize(first);
                // glTF's v runs down from the top of the image; ours runs up from the bottom.
                for (size_t i = 0; i < n; ++i) out_.uv.push_back({r.Get(i, 0), 1.0f - r.Get(i, 1)});
            }))
            return false;
        if (!readOptional("COLOR_0", 3, [&](const AccessorReader& r) {
                gotColors = true;
                out_.colors.resize(first, glm::vec4(1.0f));
                for (size_t i = 0; i < n; ++i)
                    out_.colors.push_back(
                        {r.Get(i, 0), r.Get(i, 1), r.Get(i, 2), r.components() > 3 ? r.Get(i, 3) : 1.0f});
            }))
            return false;
        // Keep per-vertex arrays aligned when primitives differ in what they carry.
        if (!gotNormals && !out_.normals.empty()) out_.normals.resize(out_.vertices.size(), glm::vec3(0, 1, 0));
        if (!gotUv && !out_.uv.empty()) out_.uv.resize(out_.vertices.size(), glm::vec2(0.0f));
        if (!gotColors && !out_.colors.empty()) out_.colors.resize(out_.vertices.size(), glm::vec4(1.0f));
        if (!gotNormals) missingNormals_ = true;

        const int indexStart = static_cast<int>(out_.indices.size());
        if (prim.indices >= 0) {
            AccessorReader indices(model_, prim.indices, why);
            if (!why.empty()) return Fail(where + "indices: " + why);
            if (!indices.IsIndexType()) return Fail(where + "indices are not unsigned integers");
            if (indices.count() % 3 != 0) return Fail(where + "the index count is not a multiple of 3");
            for (size_t i = 0; i < indices.count(); ++i) {
                const uint32_t v = indices.GetIndex(i);
                if (v >= n)
                    return Fail(where + "index " + std::to_string(v) + " is past the " + std::to_string(n) +
                                " vertices");
                out_.indices.push_back(first + v);
            }
        } else {
            if (n % 3 != 0) return Fail(where + "the vertex count is not a multiple of 3");
            for (size_t i = 0; i < n; ++i) out_.indices.push_back(first + static_cast<uint32_t>(i));
        }
        // glTF's front faces wind anticlockwise, ours clockwise; changing the axes leaves the
        // winding as seen as it was, so every triangle turns round, except under a node transform
        // that mirrors, which has turned it already.
        if (glm::determinant(glm::mat3(matrix)) >= 0.0f)
            for (size_t i = static_cast<size_t>(indexStart); i + 2 < out_.indices.size(); i += 3)
                std::swap(out_.indices[i + 1], out_.indices[i + 2]);
        out_.subMeshes.push_back({indexStart, static_cast<int>(out_.indices.size()) - indexStart});
        return true;
    }

    const tinygltf::Model& model_;
    Mesh& out_;
    std::string error_;
    bool missingNormals_ = false;
};

std::shared_ptr<Mesh> Bake(const tinygltf::Model& model, std::string* error) {
    auto mesh = std::make_shared<Mesh>();
    MeshBaker baker(model, *mesh);
    bool ok = true;
    if (!model.scenes.empty()) {
        const int sceneIndex = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                                   ? model.defaultScene
                                   : 0;
        for (int node : model.scenes[static_cast<size_t>(sceneIndex)].nodes)
            if (!(ok = baker.AddNode(node, glm::mat4(1.0f), 0))) break;
    } else {
        for (size_t m = 0; m < model.meshes.size() && ok; ++m) ok = baker.AddMesh(static_cast<int>(m), glm::mat4(1.0f));
    }
    if (!ok) {
        if (error) *error = baker.error();
        return nullptr;
    }
    if (mesh->indices.empty()) {
        if (error) *error = "the file has no triangles";
        return nullptr;
    }
    if (baker.missingNormals()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

std::shared_ptr<Mesh> LoadGltfMeshFromMemory(std::span<const unsigned char> bytes, bool binary,
                                             const std::filesystem::path& baseDir, std::string* error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&SkipImage, nullptr);
    std::filesystem::path folder = baseDir;
    loader.SetFsCallbacks({&ConfinedExists, &KeepPath, &ConfinedRead, &RefuseWrite, &folder});
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        if (binary)
            ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                             baseDir.string());
        else
            ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<unsigned int>(bytes.size()), baseDir.string());
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        if (error) *error = err.empty() ? std::string("not a readable glTF file") : Trimmed(err);
        return nullptr;
    }
    return Bake(model, error);
}

std::shared_ptr<Mesh> LoadGltfMesh(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    return LoadGltfMeshFromMemory(bytes, binary, file.parent_path(), error);
}

}  // namespace spn
