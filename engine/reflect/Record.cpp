/*
 * Keeps a list of field descriptions and uses it to read, write and copy a record through an
 * untyped pointer. Registration adds each field under a unique name and may wrap its read and
 * check functions with bounds. Reading is driven by the keys in the JSON, while writing and
 * copying walk the registered fields in order.
 */
#include "engine/reflect/Record.hpp"

#include <fmt/format.h>

#include "engine/log/Log.hpp"

namespace spn {

bool AddUniqueField(std::vector<FieldInfo>& fields, FieldInfo field, std::string_view owner) {
    for (const FieldInfo& f : fields)
        if (f.name == field.name) {
            LogError(std::string(owner) + ": field \"" + field.name + "\" is registered twice; the first stays");
            return false;
        }
    fields.push_back(std::move(field));
    return true;
}

void LimitField(FieldInfo& field, double lo, double hi) {
    auto inBounds = [lo, hi](const Json& j) {
        // The negated range test also rejects NaN. Non-numbers pass through, leaving the wrapped
        // function to judge them.
        if (j.is_number() && !(j.get<double>() >= lo && j.get<double>() <= hi)) {
            throw LoadError(fmt::format("expects {:g} to {:g} (the engine's limit), got {}", lo, hi, DescribeJson(j)), &j);
        }
    };
    // The earlier function moves into the new closure, so bounds are tested before anything is
    // stored. A second limit nests around the first: 0 to 10 and then 5 to 20 accepts only 5 to
    // 10.
    field.read = [inBounds, read = std::move(field.read)](void* owner, const Json& j, LoadContext& ctx) {
        inBounds(j);
        read(owner, j, ctx);
    };
    field.check = [inBounds, check = std::move(field.check)](const Json& j, LoadContext& ctx) {
        inBounds(j);
        check(j, ctx);
    };
}

const FieldInfo* RecordInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

void ReadRecordFields(const RecordInfo& info, const Json& j, void* record, LoadContext& ctx) {
    if (!j.is_object()) ThrowExpected(j, "an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string_view key = it.key();
        const Json& value = *it;
        const FieldInfo* field = info.FindField(key);
        if (!field) throw LoadError("unknown field \"" + std::string(key) + "\"", &value);
        try {
            // Fields are stored as they are met, so when a later key throws, the earlier ones keep
            // their new values.
            field->read(record, value, ctx);
        } catch (const LoadError& e) {
            // Each nesting level puts its key in front, giving a path such as "line: text: ...",
            // while the innermost known location is kept.
            throw LoadError(std::string(key) + ": " + e.what(), e.where ? e.where : &value);
        }
    }
}

JsonValue WriteRecordFields(const RecordInfo& info, const void* record) {
    JsonValue out = JsonValue::object();
    for (const FieldInfo& f : info.fields) out[f.name] = f.write(record);
    return out;
}

void CopyRecordFields(const RecordInfo& info, void* to, const void* from, const CopyRemap& remap) {
    for (const FieldInfo& f : info.fields)
        if (f.copy) f.copy(to, from, remap);
}

}  // namespace spn
