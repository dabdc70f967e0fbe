#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/reflect/JsonSource.hpp"

namespace spn {

// Reads a build-settings file (a JSON object; comments allowed). A missing file, text that is
// not JSON or a file that is not an object is logged as an error naming the file (and line)
// and gives null; `label` is how messages name the file.
std::unique_ptr<JsonSource> ReadBuildSettings(const std::filesystem::path& file, std::string label);

}  // namespace spn
