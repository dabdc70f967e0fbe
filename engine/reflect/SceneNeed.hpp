#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Json.hpp"

namespace spn {

// The values a file gives a component's fields, by field name, overrides applied.
class GivenValues {
public:
    void Add(std::string_view field, const Json& value) { values_.emplace_back(field, &value); }
    // The value given to `field`, or null.
    const Json* Find(std::string_view field) const {
        for (const auto& [name, value] : values_)
            if (name == field) return value;
        return nullptr;
    }

private:
    std::vector<std::pair<std::string_view, const Json*>> values_;
};

// Something a component cannot work without that only the scene can give it (the slider a
// press fills, an activity's start point). The scene checker asks it on the file's values,
// before anything is built: it reads the component's field values by name, as the file gives
// them, and names what is missing ("" when the need is met).
using SceneNeed = std::function<std::string(const GivenValues& given)>;

// Whether a value counts as given: not null, "", [] or {}.
inline bool IsGiven(const Json* value) {
    if (!value || value->is_null()) return false;
    if (value->is_string() || value->is_array() || value->is_object()) return !value->empty();
    return true;
}
// Whether `values` gives `key` a value.
inline bool IsGiven(const GivenValues& values, std::string_view key) { return IsGiven(values.Find(key)); }
// Whether the object `values` gives `key` a value.
inline bool IsGiven(const Json& values, std::string_view key) {
    auto it = values.find(key);
    return it != values.end() && IsGiven(&*it);
}

}  // namespace spn
