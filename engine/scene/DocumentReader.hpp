#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/JsonSource.hpp"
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
    struct Pending {
        int object, component, field;
    };

    void ReadObject(const Json& j, const JsonSource& src, int parent, int scope, const std::string& idPrefix);
    void ReadPrefabInstance(const Json& j, const JsonSource& src, int parent, int scope, const std::string& idPrefix);
    // Whether key is one of the properties ReadObjectProperties takes.
    static bool IsObjectProperty(std::string_view key);
    // Name, tag, layer, active, transform and the dontDestroyOnLoad flag, where j gives them.
    void ReadObjectProperties(const Json& j, const JsonSource& src, ObjectSpec& spec);
    void ReadComponents(const Json& j, const JsonSource& src, int object, int scope);
    // Makes room for the objects the file lists (prefabs add theirs as they come).
    void Reserve(const Json& objects);
    // Queues the entries of a "children" (or "objects") array; ReadQueued reads them.
    void ReadChildren(const Json& j, const JsonSource& src, int parent, int scope, const std::string& idPrefix);
    void ReadQueued();
    void ReadOverrides(const Json& j, const JsonSource& src, int innerScope, int scope);
    void SetField(int object, int component, std::string_view key, const Json& value, const JsonSource& src,
                  int scope);
    void RegisterId(std::string_view id, int object, int scope, const JsonSource& src, const Json& at);
    void Error(const JsonSource& src, const Json* at, const std::string& reason);

    AssetCache& assets_;
    std::vector<std::string>& errors_;
    size_t errorsAtStart_;
    std::shared_ptr<SceneDocument> doc_ = std::make_shared<SceneDocument>();
    std::vector<Pending> unchecked_;
    // Entries still to read, the next on top. A stack rather than recursion, so however
    // deep a file nests its objects the reader never runs out of stack.
    struct Queued {
        const Json* entry;
        const JsonSource* src;
        int parent, scope;
        std::string idPrefix;
    };
    std::vector<Queued> queued_;
    std::vector<const Json*> idAt_;  // per object, where its id was given (for duplicate messages)
};

}  // namespace spn
