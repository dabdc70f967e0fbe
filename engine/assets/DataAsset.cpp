/*
 * Checks a tuning file's outer object before its values reach the record: only known keys may
 * appear and the type must match the caller's, so a mismatch leaves the record untouched.
 */
#include "engine/assets/DataAsset.hpp"

#include <string>

namespace spn {

bool ReadDataAsset(AssetLoad& load, std::string_view typeName, const RecordInfo& info, void* record) {
    const Json* json = load.ReadJson();
    if (!json) return false;
    if (!json->is_object()) {
        load.Fail("a tuning file is an object: {\"type\": \"" + std::string(typeName) + "\", \"values\": {...}}", json);
        return false;
    }
    // Unknown keys are refused before anything else is looked at, because a misspelt "value" would
    // otherwise count as absent values and quietly load the defaults.
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "type" && it.key() != "values") {
            load.Fail("unknown key \"" + std::string(it.key()) + "\" (a tuning file has \"type\" and \"values\")", &*it);
            return false;
        }
    const auto type = json->find("type");
    if (type == json->end() || !type->is_string()) {
        load.Fail("a tuning file names its \"type\" (here \"" + std::string(typeName) + "\")",
                  type == json->end() ? json : &*type);
        return false;
    }
    if (type->str() != typeName) {
        load.Fail("is a \"" + type->get<std::string>() + "\" tuning file, not a \"" + std::string(typeName) + "\" one",
                  &*type);
        return false;
    }
    const auto values = json->find("values");
    if (values == json->end()) return true;  // every field at its default
    return DecodeRecordFields(info, &*values, record, load);
}

}  // namespace spn
