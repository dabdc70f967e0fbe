#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/JsonSource.hpp"
#include "engine/scene/EntryReader.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace spn {

class AssetCache;

// Turns scene and prefab files into a SceneDocument: reads the object tree, expands prefabs
// with their overrides, then checks every field value against the finished tree of ids.
// Errors are collected as "file:line: reason" lines; reading carries on to report several.
class DocumentReader {
public:
    DocumentReader(AssetCache& assets, std::vector<std::string>& errors);

    // {"name": ..., "objects": [...]}
    void ReadScene(std::shared_ptr<const JsonSource> source);
    // One object entry at the root.
    void ReadPrefab(std::shared_ptr<const JsonSource> source);
    // Checks the field values read so far; `progress` goes from 0 to 1.
    void Check(const std::function<void(float)>& progress = {});

    bool ok() const { return errors_.size() == errorsAtStart_; }
    std::shared_ptr<SceneDocument> Take() { return std::move(doc_); }

private:
    // An override or an added component's value, which Check looks at. `field` counts among
    // its component's values.
    struct Pending {
        int object, component, field;
    };
    // A value of an entry's component, noted as the entry is read, for Check.
    struct EntryValue {
        int object;
        const TypeInfo* type;
        const FieldInfo* field;
        const Json* value;
    };

    // Every entry, prefab instance or not, is of the document's own file, and its ids and
    // references are of the file's scope (0).
    void ReadObject(const Json& j, const JsonSource& src, int parent, int idPrefix);
    void ReadPrefabInstance(const Json& j, const JsonSource& src, int parent, int idPrefix);
    // Makes room for the objects the file lists (prefabs add theirs as they come).
    void Reserve(const Json& objects);
    // Queues the entries of a "children" (or "objects") array; ReadQueued reads them.
    void ReadChildren(const Json& j, const JsonSource& src, int parent, int idPrefix);
    void ReadQueued();
    void ReadOverrides(const Json& j, const JsonSource& src, int innerScope);
    void RegisterId(std::string_view id, int object, const JsonSource& src, const Json& at);
    void Error(const JsonSource& src, const Json* at, const std::string& reason);
    // Reads parts of src's entries, its faults going with the reader's.
    EntryReader Entries(const JsonSource& src);
    ObjectSpec& CopyAt(int object) {
        return doc_->copies[static_cast<size_t>(doc_->objects[static_cast<size_t>(object)].copy)];
    }

    AssetCache& assets_;
    std::vector<std::string>& errors_;
    size_t errorsAtStart_;
    std::shared_ptr<SceneDocument> doc_ = std::make_shared<SceneDocument>();
    std::vector<Pending> unchecked_;
    std::vector<EntryValue> entryValues_;  // in the order of the objects
    // Entries still to read, the next on top. A stack rather than recursion, so however
    // deep a file nests its objects the reader never runs out of stack.
    struct Queued {
        const Json* entry;
        const JsonSource* src;
        int parent, idPrefix;
    };
    std::vector<Queued> queued_;
    ObjectSpec scratch_;  // an entry read to check it
};

}  // namespace spn
