#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/Json.hpp"

namespace spn {

// Something a component cannot work without that only the scene can give it (the slider a
// press fills, an activity's start point). The scene checker asks it on the file's values,
// before anything is built: it reads the component's field values by name, as the file gives
// them, and names what is missing ("" when the need is met).
using SceneNeed = std::function<std::string(const Json& given)>;

// Whether `values` gives `key` a value: present and not null, "", [] or {}.
inline bool IsGiven(const Json& values, std::string_view key) {
    if (!values.is_object()) return false;
    auto it = values.find(key);
    if (it == values.end() || it->is_null()) return false;
    if (it->is_string() || it->is_array() || it->is_object()) return !it->empty();
    return true;
}

}  // namespace spn
