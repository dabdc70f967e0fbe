#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/FieldInfo.hpp"
#include "engine/reflect/JsonSource.hpp"
#include "engine/scene/IdTable.hpp"

namespace spn {

struct TypeInfo;

// One field value of a component as a file gives it. `scope` says which ids its references
// name: a prefab's own values name ids inside the prefab, a scene's (and its overrides) the
// scene's ids.
struct FieldValue {
    const FieldInfo* field = nullptr;
    const Json* value = nullptr;
    const JsonSource* source = nullptr;
    int scope = 0;
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    // Its values: fields[firstField, firstField + fieldCount) of its object's spec.
    uint32_t firstField = 0, fieldCount = 0;
    // Where the file declares it, for messages about it as a whole.
    const Json* at = nullptr;
    const JsonSource* source = nullptr;
};

// One object to build; objects are listed parents first, children in order after them.
struct ObjectSpec {
    std::string id;  // as messages name it; prefab contents are "instanceId/innerId"
    int parent = -1;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool dontDestroyOnLoad = false;
    std::vector<ComponentSpec> components;
    // The values of every component, each component's together.
    std::vector<FieldValue> fields;

    std::span<const FieldValue> FieldsOf(const ComponentSpec& c) const {
        return std::span<const FieldValue>(fields).subspan(c.firstField, c.fieldCount);
    }
};

// What of an object's spec is wanted besides its components: its properties, its components'
// values. (A copy's spec is whole whatever is asked.)
struct SpecParts {
    bool properties = true, values = true;
};

// An object of a document. Most are entries of the document's own file: read and checked
// once, then read again from the file's values whenever their spec is wanted, so that a large
// scene costs little more than its parsed file. Copies of a prefab's objects, which the
// instance's overrides change, are kept whole.
struct DocumentObject {
    const Json* entry = nullptr;  // null for a copy
    int copy = -1;                // else its index in SceneDocument::copies
    int parent = -1;
    int idPrefix = -1;  // an entry under a prefab instance: its id's prefix, in madeIds
};

// A scene (or prefab) file read, expanded (prefabs with their overrides) and checked: every
// type, field, value and reference is known good, so building it cannot fail half way.
// Made without a world, so a background load prepares it on a worker thread.
struct SceneDocument {
    std::string name;
    std::string file;
    std::vector<DocumentObject> objects;
    std::vector<ObjectSpec> copies;
    // The objects flagged dontDestroyOnLoad, in order.
    std::vector<int> keptOnLoad;
    // Per scope, id -> index in objects. Scope 0 is the file's own.
    std::vector<IdTable> scopes;
    // The ids made here ("instance/inner") that the scopes name, and prefixes of entries' ids.
    std::deque<std::string> madeIds;
    // The files whose values the specs point into, kept alive with them; the first is the
    // document's own, which its entries are of.
    std::vector<std::shared_ptr<const JsonSource>> sources;
    std::vector<std::shared_ptr<const void>> keepAlive;  // prefabs used, so their files stay

    int Find(int scope, std::string_view id) const;
    // The spec of object i: a copy's own, or its entry read into `scratch` (which is returned).
    const ObjectSpec& Spec(size_t i, ObjectSpec& scratch, SpecParts parts = {}) const;
};

class AssetCache;

// Reads, expands and checks a scene file ({"name", "objects": [...]}). On failure returns
// null and fills `errors` with "file:line: reason" lines. `progress` (optional) moves from 0
// to 1 as the work goes. The asset cache loads the assets and prefabs the file names.
std::shared_ptr<const SceneDocument> LoadSceneDocument(const std::filesystem::path& path, std::string file,
                                                       AssetCache& assets, std::vector<std::string>& errors,
                                                       std::function<void(float)> progress = {});
// The same for a prefab file: one object entry at its root.
std::shared_ptr<const SceneDocument> LoadPrefabDocument(std::shared_ptr<const JsonSource> source, AssetCache& assets,
                                                        std::vector<std::string>& errors);

}  // namespace spn
