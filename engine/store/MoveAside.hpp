#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace spn {

// Renames a file that cannot be used to "<name>.corrupt-YYYYMMDD-HHMMSS" (local
// time, "-2", "-3"... appended when taken) so that nothing the player had is lost.
// Companion files named "<name><suffix>" that exist move with it, keeping the same
// relation to the new name. Returns the new path; throws std::runtime_error naming
// both paths when the rename fails.
std::filesystem::path MoveAside(const std::filesystem::path& file, const std::vector<std::string_view>& companionSuffixes);

}  // namespace spn
