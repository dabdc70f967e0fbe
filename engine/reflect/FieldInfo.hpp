#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/CopyRemap.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/reflect/JsonValue.hpp"
#include "engine/reflect/LoadContext.hpp"

namespace spn {

// One named field of a registered type or record. `owner` is the object itself as the
// owning type's builder stored it (a record's address, or a component's Object base).
struct FieldInfo {
    std::string name;
    std::string typeName;  // the C++ field type as people read it, for messages and the inspector
    // Decodes j into the owner's field; throws LoadError.
    std::function<void(void* owner, const Json& j, LoadContext& ctx)> read;
    // Decodes j into a scratch value and drops it: validates a file before anything is built.
    std::function<void(const Json& j, LoadContext& ctx)> check;
    // The field's current value as JSON; null when the type has no writer.
    std::function<JsonValue(const void* owner)> write;
    // Copies the field from one owner to another of the same type (a copy of live objects);
    // references are redirected through `remap`. Null when the type cannot be copied.
    std::function<void(void* to, const void* from, const CopyRemap& remap)> copy;
};

// Appends a field unless one of that name is there already, which is reported (naming
// `owner`, the type being registered) and kept.
bool AddUniqueField(std::vector<FieldInfo>& fields, FieldInfo field, std::string_view owner);

// Bounds a number field's value in files (read and checked alike): a count taken from a
// file must not cost gigabytes or a frame of seconds. Out of bounds throws LoadError
// "expects lo to hi (the engine's limit), got ...".
void LimitField(FieldInfo& field, double lo, double hi);

// The fields of a nested record type (a struct with a static Describe).
struct RecordInfo {
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view name) const;
};

}  // namespace spn
