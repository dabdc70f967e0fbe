#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace spn {

// Every (key, value) row of a damaged store's prefs table that can still be read,
// in rowid order. Rows are looked up one by one, so a damaged page costs only the
// rows it held. The file is opened read-only and left byte for byte as it was.
std::vector<std::pair<std::string, int64_t>> ReadableRows(const std::filesystem::path& damaged);

}  // namespace spn
