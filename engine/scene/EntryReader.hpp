#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneDocument.hpp"

namespace spn {

// Reads the parts of a file's object entry into a spec: its name, tag, layer, flags and
// transform, and its components with their values. Reading a file checks its entries this
// way; a checked entry is read again, quietly, whenever its spec is wanted.
class EntryReader {
public:
    // Faults go to `faults` as "file:line: reason" while it holds fewer than `maxFaults`
    // lines; with null, faults are passed over (the entry was read before).
    EntryReader(const JsonSource& source, std::vector<std::string>* faults, size_t maxFaults);

    // The entry into a spec made afresh: its id (after `idPrefix`) and name (its id's, unless
    // given), and the parts wanted. Only the id's own faults are left to the caller.
    void Object(const Json& entry, std::string_view idPrefix, ObjectSpec& spec, SpecParts parts = {});
    // Name, tag, layer, active, transform and the dontDestroyOnLoad flag, where j gives them.
    void Properties(const Json& j, ObjectSpec& spec);
    // Reads member into spec when it is one of those; false when it is none.
    bool Property(const Json& member, ObjectSpec& spec);
    // Appends the components of a "components" array, and unless told not to their values,
    // which name ids of `scope`.
    void Components(const Json& j, ObjectSpec& spec, int scope, bool values = true);
    // Sets a field of spec.components[component], replacing the value it had. Returns the
    // value's place among the component's values, or -1 (a fault) when there is no such field.
    int Override(ObjectSpec& spec, size_t component, std::string_view key, const Json& value, int scope);

    // Whether key is one of the properties Properties takes.
    static bool IsProperty(std::string_view key);
    void Fault(const Json* at, const std::string& reason);

private:
    // The field of type that key names, or null (a fault at value).
    const FieldInfo* FieldOf(const TypeInfo& type, std::string_view key, const Json& value);

    const JsonSource& source_;
    std::vector<std::string>* faults_;
    size_t maxFaults_;
};

}  // namespace spn
