#pragma once
#include <nlohmann/json.hpp>

namespace spn {
using Json = nlohmann::json;
}
