// glTF meshes. tinygltf is compiled here and only here (with the options GltfAccessor.hpp
// sets): its implementation comes with this second inclusion, after the readers' headers
// have brought its declarations.
#include "engine/render/GltfAccessor.hpp"
#include "engine/render/GltfTextures.hpp"

#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.hpp"

namespace spn {
namespace {

using gltf::AccessorReader;

// External buffers come from the model's own folder only: a uri that climbs out of it or is
// absolute is not found, and no shell-style expansion runs on it.
bool InsideFolder(const std::string& file, void* folder) {
    const std::filesystem::path base = static_cast<const std::filesystem::path*>(folder)->lexically_normal();
    // Works on the text of the paths alone. With the folder `models`, `models/a/../b.bin` gives
    // `b.bin` and passes, while `models/../x.bin` gives `../x.bin` and is turned away. An empty
    // folder means the current one, written as ".".
    const std::filesystem::path rel =
        std::filesystem::path(file).lexically_normal().lexically_relative(base.empty() ? "." : base);
    // The relative path is empty when none can be formed, as between an absolute and a relative
    // path.
    return !rel.empty() && !rel.is_absolute() && *rel.begin() != "..";
}
bool ConfinedExists(const std::string& file, void* folder) {
    // With an error code the lookup reports failure as false instead of throwing.
    std::error_code ec;
    return InsideFolder(file, folder) && std::filesystem::is_regular_file(file, ec);
}
std::string KeepPath(const std::string& file, void*) { return file; }
bool ConfinedRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* folder) {
    std::ifstream in;
    // The folder is tested here too, so a read does not depend on ConfinedExists having been asked
    // before. When the test fails the stream stays closed and takes the same error path as a
    // missing file.
    if (InsideFolder(file, folder)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
        if (err) *err += "a buffer file outside the model's folder or not there\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
// Loading writes nothing, so this callback reports failure whatever it is given.
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// glTF's right-handed space to ours: x mirrored.
const glm::mat4 kMirrorX = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

// Gives the node's transform relative to its parent, from either a full matrix or separate parts;
// a part that is absent leaves the identity. The parts combine as translation * rotation * scale,
// so a point is scaled first and moved last: scale 2 and translation 5 on x take 1 to 7.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        // glTF and glm both store matrices column by column, so the values are copied in order.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF lists a quaternion as x, y, z, w, while this glm constructor takes w first.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Merges a file's geometry into one Mesh. AddNode walks the tree and multiplies the transforms
// down it, AddMesh prepares the skin, and AddPrimitive appends vertices, triangles and a submesh.
// A failed check stores its message through Fail and false travels back up to Bake; the output
// mesh is then partly filled and must be dropped. The model, textures and mesh are held by
// reference and must outlive the baker.
class MeshBaker {
public:
    MeshBaker(const tinygltf::Model& model, const gltf::FileTextures& textures, Mesh& out)
        : model_(model), textures_(textures), out_(out) {}

    // `skinIndex` -1: a mesh of its own, baked with `matrix`.
    bool AddMesh(int meshIndex, const glm::mat4& matrix, int skinIndex) {
        if (meshIndex < 0 || meshIndex >= static_cast<int>(model_.meshes.size()))
            return Fail("a node names mesh " + std::to_string(meshIndex) + ", which does not exist");
        // The skin comes before the primitives, because ReadSkinWeights checks joint numbers
        // against the joints stored here.
        if (skinIndex >= 0 && !UseSkin(skinIndex)) return false;
        const tinygltf::Mesh& mesh = model_.meshes[static_cast<size_t>(meshIndex)];
        // The first mesh with a name gives it to the whole result.
        if (out_.name.empty()) out_.name = mesh.name;
        for (size_t p = 0; p < mesh.primitives.size(); ++p)
            if (!AddPrimitive(mesh, p, matrix, skinIndex >= 0)) return false;
        return true;
    }

    // Bakes a node and then its children, depth first. A mesh that two nodes name is appended
    // twice, each time with that node's matrix.
    bool AddNode(int nodeIndex, const glm::mat4& parent, int depth) {
        if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model_.nodes.size()))
            return Fail("node " + std::to_string(nodeIndex) + " does not exist");
        // Bounds the recursion: a node listed among its own descendants would otherwise never end
        // it.
        if (depth > 64) return Fail("the node tree is deeper than 64 levels (a cycle?)");
        const tinygltf::Node& node = model_.nodes[static_cast<size_t>(nodeIndex)];
        // The parent stands on the left, so a point goes through the node's own transform first.
        const glm::mat4 m = parent * NodeMatrix(node);
        // A skinned mesh is placed by its joints alone: glTF ignores its node's transform.
        if (node.mesh >= 0 && !AddMesh(node.mesh, node.skin >= 0 ? glm::mat4(1.0f) : m, node.skin)) return false;
        for (int child : node.children)
            if (!AddNode(child, m, depth + 1)) return false;
        return true;
    }

    const std::string& error() const { return error_; }
    // Some primitive came without normals: the caller computes them all.
    bool missingNormals() const { return missingNormals_; }
    // Skinned and unskinned triangles in one file: they would need two ways of drawing.
    bool mixesSkins() const { return skinned_ && unskinned_; }

private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // The file's one skin: its joints' names and inverse bind matrices, in our axes.
    bool UseSkin(int skinIndex) {
        // Further meshes on the same skin stop here, which keeps the joints from being appended
        // twice.
        if (skinIndex_ >= 0)
            return skinIndex == skinIndex_ ||
                   Fail("meshes on two skins (" + std::to_string(skinIndex_) + " and " + std::to_string(skinIndex) +
                        "); a file holds one skinned character");
        if (skinIndex >= static_cast<int>(model_.skins.size()))
            return Fail("a node names skin " + std::to_string(skinIndex) + ", which does not exist");
        skinIndex_ = skinIndex;
        const tinygltf::Skin& skin = model_.skins[static_cast<size_t>(skinIndex)];
        const std::string where = "skin \"" + skin.name + "\": ";
        if (skin.joints.empty()) return Fail(where + "has no joints");
        if (skin.joints.size() > static_cast<size_t>(MeshSkin::kMaxJoints))
            return Fail(where + "has " + std::to_string(skin.joints.size()) + " joints; a character may have " +
                        std::to_string(MeshSkin::kMaxJoints) + " at most");
        for (int joint : skin.joints) {
            if (joint < 0 || joint >= static_cast<int>(model_.nodes.size()))
                return Fail(where + "joint node " + std::to_string(joint) + " does not exist");
            const std::string& name = model_.nodes[static_cast<size_t>(joint)].name;
            if (name.empty())
                return Fail(where + "joint node " + std::to_string(joint) +
                            " has no name; joints are found on the character by name");
            out_.skin.joints.push_back(name);
        }
        // glTF takes the identity for every joint when a skin names no matrices.
        out_.skin.inverseBindMatrices.assign(skin.joints.size(), glm::mat4(1.0f));
        if (skin.inverseBindMatrices < 0) return true;
        std::string why;
        AccessorReader matrices(model_, skin.inverseBindMatrices, why);
        if (!why.empty()) return Fail(where + "inverse bind matrices: " + why);
        // Surplus matrices are ignored; with too few, the loop below would read past the accessor.
        if (matrices.components() != 16 || matrices.count() < skin.joints.size())
            return Fail(where + "needs a 4x4 inverse bind matrix for each of its " +
                        std::to_string(skin.joints.size()) + " joints");
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            glm::mat4 m;
            for (int k = 0; k < 16; ++k) glm::value_ptr(m)[k] = matrices.Get(j, k);
            // Expresses the matrix in our mirrored axes: the right factor takes a point back to
            // glTF's space, m acts on it there, and the left factor returns it. A translation of
            // (3, 0, 0) becomes (-3, 0, 0).
            out_.skin.inverseBindMatrices[j] = kMirrorX * m * kMirrorX;
        }
        return true;
    }

    // Four joints and weights a vertex; weights are made to sum to 1.
    bool ReadSkinWeights(const tinygltf::Primitive& prim, const std::string& where, size_t n) {
        auto joints = prim.attributes.find("JOINTS_0");
        auto weights = prim.attributes.find("WEIGHTS_0");
        if (joints == prim.attributes.end() || weights == prim.attributes.end())
            return Fail(where + "is on a skin but has no JOINTS_0 and WEIGHTS_0");
        std::string why;
        AccessorReader j(model_, joints->second, why);
        if (!why.empty()) return Fail(where + "JOINTS_0: " + why);
        AccessorReader w(model_, weights->second, why);
        if (!why.empty()) return Fail(where + "WEIGHTS_0: " + why);
        // The loop below reads both accessors with one vertex number, so both need exactly n
        // entries.
        if (j.count() != n || w.count() != n) return Fail(where + "JOINTS_0 or WEIGHTS_0 do not match the vertices");
        if (j.components() != 4 || !j.IsUnsignedWhole())
            return Fail(where + "JOINTS_0 is not four unsigned bytes or shorts");
        if (w.components() != 4) return Fail(where + "WEIGHTS_0 is not a 4-vector");
        const size_t jointCount = out_.skin.joints.size();
        for (size_t i = 0; i < n; ++i) {
            glm::u8vec4 index(0);
            glm::vec4 weight(0.0f);
            for (int c = 0; c < 4; ++c) {
                // Negative weights count as zero, so they cannot cancel positive ones in the sum.
                weight[c] = std::max(w.Get(i, c), 0.0f);
                const auto joint = static_cast<size_t>(j.Get(i, c));
                // A joint past the skin counts only if it weighs nothing.
                if (joint >= jointCount) {
                    if (weight[c] > 0.0f)
                        return Fail(where + "vertex " + std::to_string(i) + " follows joint " + std::to_string(joint) +
                                    ", past the skin's " + std::to_string(jointCount));
                    // The slot keeps joint 0 with no weight, which has no influence.
                    continue;
                }
                // Below jointCount, which UseSkin capped at kMaxJoints; that limit must stay
                // within 256 for the number to fit a byte.
                index[c] = static_cast<uint8_t>(joint);
            }
            const float sum = weight.x + weight.y + weight.z + weight.w;
            out_.boneIndices.push_back(index);
            // Weights of 0.5, 0.25, 0 and 0 sum to 0.75 and become about 0.667, 0.333, 0 and 0. A
            // vertex without any weight follows the joint in its first slot fully, which also
            // avoids dividing by zero.
            out_.boneWeights.push_back(sum > 0.0f ? weight / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        }
        return true;
    }

    // Appends one primitive to the arrays all primitives share. Positions go first, because
    // `first` and n, taken there, govern the optional attributes, the padding, the skin weights
    // and the indices after them.
    bool AddPrimitive(const tinygltf::Mesh& mesh, size_t index, const glm::mat4& matrix, bool skinned) {
        const tinygltf::Primitive& prim = mesh.primitives[index];
        const std::string where = "mesh \"" + mesh.name + "\" primitive " + std::to_string(index) + ": ";
        // A mode of -1 counts as triangles, which is glTF's default.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
            return true;  // points and lines have no surface to draw
        }
        auto position = prim.attributes.find("POSITION");
        if (position == prim.attributes.end()) return Fail(where + "has no POSITION attribute");
        std::string why;
        AccessorReader positions(model_, position->second, why);
        if (!why.empty()) return Fail(where + why);
        if (positions.components() != 3) return Fail(where + "POSITION is not a 3-vector");

        // Where this primitive starts in the merged vertices. Its indices count from its own
        // start, so with 100 vertices already present, index 2 is stored as 102.
        const uint32_t first = static_cast<uint32_t>(out_.vertices.size());
        const size_t n = positions.count();
        // Our x is glTF's mirrored: right-handed to left-handed.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
        for (size_t i = 0; i < n; ++i) {
            glm::vec3 p =
                glm::vec3(matrix * glm::vec4(positions.Get(i, 0), positions.Get(i, 1), positions.Get(i, 2), 1.0f));
            // Mirrored after the node matrix, so the transforms multiplied in AddNode can stay in
            // glTF's axes. Skinned vertices arrive with an identity matrix and get the mirror
            // alone, matching the axes of the inverse bind matrices.
            p.x = -p.x;
            out_.vertices.push_back(p);
        }

        // An absent attribute is a success, but a malformed one fails the bake. `store` runs only
        // once the count and components have been checked, so it may read n elements with the
        // components asked for. `why` can be shared between calls because any message in it ends
        // the bake.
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
                // Makes room for earlier primitives that had no normals, so that this one's
                // entries begin at `first`. The uv and colour arrays below are extended likewise.
                out_.normals.resize(first);
                for (size_t i = 0; i < n; ++i) {
                    glm::vec3 v = normalMatrix * glm::vec3(r.Get(i, 0), r.Get(i, 1), r.Get(i, 2));
                    v.x = -v.x;
                    const float len = glm::length(v);
                    // A normal of zero length has no direction to keep, and dividing by its length
                    // would give NaN; it points up instead.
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
                // Earlier vertices without a colour become opaque white.
                out_.colors.resize(first, glm::vec4(1.0f));
                for (size_t i = 0; i < n; ++i)
                    out_.colors.push_back(
                        {r.Get(i, 0), r.Get(i, 1), r.Get(i, 2), r.components() > 3 ? r.Get(i, 3) : 1.0f});
            }))
            return false;
        // Keep per-vertex arrays aligned when primitives differ in what they carry.
        if (!gotNormals && !out_.normals.empty()) out_.normals.resize(out_.vertices.size(), glm::vec3(0, 1, 0));
        // While no primitive has brought uvs the array stays empty, and the first that does fills
        // the gap before it. Once it is in use, each primitive without them pads it to the vertex
        // count.
        if (!gotUv && !out_.uv.empty()) out_.uv.resize(out_.vertices.size(), glm::vec2(0.0f));
        if (!gotColors && !out_.colors.empty()) out_.colors.resize(out_.vertices.size(), glm::vec4(1.0f));
        if (!gotNormals) missingNormals_ = true;
        if (skinned && !ReadSkinWeights(prim, where, n)) return false;
        (skinned ? skinned_ : unskinned_) = true;

        const int indexStart = static_cast<int>(out_.indices.size());
        if (prim.indices >= 0) {
            AccessorReader indices(model_, prim.indices, why);
            if (!why.empty()) return Fail(where + "indices: " + why);
            if (!indices.IsIndexType()) return Fail(where + "indices are not unsigned integers");
            // Triangles are read in threes from indexStart, here and in later primitives, so a
            // leftover index would shift those that follow.
            if (indices.count() % 3 != 0) return Fail(where + "the index count is not a multiple of 3");
            for (size_t i = 0; i < indices.count(); ++i) {
                const uint32_t v = indices.GetIndex(i);
                // Compared with this primitive's own n: a larger index would land in the vertices
                // of another primitive, or past them all.
                if (v >= n)
                    return Fail(where + "index " + std::to_string(v) + " is past the " + std::to_string(n) +
                                " vertices");
                out_.indices.push_back(first + v);
            }
        } else {
            // Without indices the vertices themselves form the triangles, three at a time in their
            // stored order.
            if (n % 3 != 0) return Fail(where + "the vertex count is not a multiple of 3");
            for (size_t i = 0; i < n; ++i) out_.indices.push_back(first + static_cast<uint32_t>(i));
        }
        // glTF's front faces wind anticlockwise, ours clockwise; changing the axes leaves the
        // winding as seen as it was, so every triangle turns round, except under a node transform
        // that mirrors, which has turned it already.
        if (glm::determinant(glm::mat3(matrix)) >= 0.0f)
            for (size_t i = static_cast<size_t>(indexStart); i + 2 < out_.indices.size(); i += 3)
                std::swap(out_.indices[i + 1], out_.indices[i + 2]);
        // Holds the start and length of this primitive's run of indices: 36 added after 300 give
        // {300, 36}. A primitive without a material gets a null texture.
        out_.subMeshes.push_back({indexStart, static_cast<int>(out_.indices.size()) - indexStart,
                                  textures_.BaseColor(model_, prim.material)});
        return true;
    }

    const tinygltf::Model& model_;
    const gltf::FileTextures& textures_;
    Mesh& out_;
    std::string error_;
    // -1 until the first skinned mesh is met, then fixed for the rest of the file.
    int skinIndex_ = -1;
    bool missingNormals_ = false;
    bool skinned_ = false;
    bool unskinned_ = false;
};

// Bakes the chosen scene and returns null with the error filled when anything fails. Normals and
// bounds wait until the walk and the checks are done, since they depend on the complete mesh.
std::shared_ptr<Mesh> Bake(const tinygltf::Model& model, const gltf::FileTextures& textures, std::string* error) {
    auto mesh = std::make_shared<Mesh>();
    MeshBaker baker(model, textures, *mesh);
    bool ok = true;
    if (!model.scenes.empty()) {
        // A default scene that is absent or out of range falls back to the first one.
        const int sceneIndex = model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                                   ? model.defaultScene
                                   : 0;
        for (int node : model.scenes[static_cast<size_t>(sceneIndex)].nodes)
            if (!(ok = baker.AddNode(node, glm::mat4(1.0f), 0))) break;
    } else {
        // With no scene there are no nodes to walk, and transforms and skins hang on nodes. Each
        // mesh is therefore baked once, in place and unskinned.
        for (size_t m = 0; m < model.meshes.size() && ok; ++m)
            ok = baker.AddMesh(static_cast<int>(m), glm::mat4(1.0f), -1);
    }
    if (!ok) {
        if (error) *error = baker.error();
        return nullptr;
    }
    // A file can pass the walk and still end up empty, for instance when it holds only points or
    // lines.
    if (mesh->indices.empty()) {
        if (error) *error = "the file has no triangles";
        return nullptr;
    }
    // Known only after the whole walk, since either kind of mesh may come first.
    if (baker.mixesSkins()) {
        if (error) *error = "the file has skinned and unskinned meshes; put every mesh on the skin or make two files";
        return nullptr;
    }
    if (baker.missingNormals()) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Messages such as ConfinedRead's end in a line break, which would trail behind the error given to
// the caller.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

// Parses the bytes and bakes the result. Images go to FileTextures and buffer files through the
// Confined callbacks. The model, textures and folder are locals whose addresses the loader keeps,
// so they must stay alive until the load is over.
std::shared_ptr<Mesh> LoadGltfMeshFromMemory(std::span<const unsigned char> bytes, bool binary,
                                             const std::filesystem::path& baseDir, std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    gltf::FileTextures textures;
    // Must come before the load, because images are decoded while the file is parsed.
    textures.Attach(loader, model);
    // The callbacks take a pointer to non-const data, so they are given a copy of the const
    // parameter.
    std::filesystem::path folder = baseDir;
    loader.SetFsCallbacks({&ConfinedExists, &KeepPath, &ConfinedRead, &RefuseWrite, &folder});
    std::string err, warn;
    bool ok = false;
    // An exception during parsing becomes an ordinary failure: null, with its text as the error.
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
    return Bake(model, textures, error);
}

std::shared_ptr<Mesh> LoadGltfMesh(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Binary glTF opens with these four letters, so the content decides and not the file's
    // extension. The size test keeps memcmp inside files shorter than four bytes.
    const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    return LoadGltfMeshFromMemory(bytes, binary, file.parent_path(), error);
}

}  // namespace spn
