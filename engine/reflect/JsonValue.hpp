#pragma once
#include <nlohmann/json.hpp>

namespace spn {

// A JSON value built in memory: a field's value written back to show it or compare it. Files
// are read into Json documents instead.
using JsonValue = nlohmann::json;

}  // namespace spn
