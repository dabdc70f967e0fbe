/*
 * Turns a scene or prefab file into a SceneDocument and later gives back the spec of a single
 * object from it. Both loaders read the tree first and check it only if that went well, then take
 * the document from the reader; a fault at either stage yields null with the errors filled.
 */
#include "engine/scene/SceneDocument.hpp"

#include "engine/scene/DocumentReader.hpp"
#include "engine/scene/EntryReader.hpp"

namespace spn {

const ObjectSpec& SceneDocument::Spec(size_t i, ObjectSpec& scratch, SpecParts parts) const {
    const DocumentObject& object = objects[i];
    if (!object.entry) return copies[static_cast<size_t>(object.copy)];
    // Entries belong to the document's own file, which is always the first source.
    EntryReader quietly(*sources.front(), nullptr, 0);
    quietly.Object(*object.entry, object.idPrefix < 0 ? "" : madeIds[static_cast<size_t>(object.idPrefix)], scratch,
                   parts);
    // The parent is an index into this document's objects, so it comes from the DocumentObject and
    // not from the entry.
    scratch.parent = object.parent;
    return scratch;
}

std::shared_ptr<const SceneDocument> LoadSceneDocument(const std::filesystem::path& path, std::string file,
                                                       AssetCache& assets, std::vector<std::string>& errors,
                                                       std::function<void(float)> progress) {
    std::string error;
    std::shared_ptr<const JsonSource> source = ReadJsonSource(path, std::move(file), error);
    if (!source) {
        errors.push_back(error);
        return nullptr;
    }
    if (progress) progress(0.2f);
    DocumentReader reader(assets, errors);
    reader.ReadScene(source);
    if (progress) progress(0.4f);
    if (!reader.ok()) return nullptr;
    // Checking loads the assets the scene names: most of the work.
    reader.Check([&](float done) {
        // Checking fills the range from 0.4 to 1: half done reports 0.4 + 0.6 * 0.5 = 0.7.
        if (progress) progress(0.4f + 0.6f * done);
    });
    if (!reader.ok()) return nullptr;
    return reader.Take();
}

std::shared_ptr<const SceneDocument> LoadPrefabDocument(std::shared_ptr<const JsonSource> source, AssetCache& assets,
                                                        std::vector<std::string>& errors) {
    DocumentReader reader(assets, errors);
    reader.ReadPrefab(std::move(source));
    if (reader.ok()) reader.Check();
    if (!reader.ok()) return nullptr;
    return reader.Take();
}

}  // namespace spn
