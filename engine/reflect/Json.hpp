#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace spn {

using Json = nlohmann::json;

// The kind of a JSON value, for messages: "expects a number, got a string".
std::string DescribeJson(const Json& j);

}  // namespace spn
