#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace spn {

// The player's data folder: the --data-dir value when given; else
// $XDG_DATA_HOME/spannerfield when that is an absolute path; else
// $HOME/.local/share/spannerfield (home from the password database when HOME is
// not an absolute path). Throws std::runtime_error when no home can be found.
std::filesystem::path ResolveDataFolder(std::optional<std::string> dataDirFlag);

// Creates the folder and its parents; the folder itself is made private (0700).
// An existing folder is left as it is. Throws std::runtime_error naming the path
// and the reason when the folder cannot be had.
void EnsureDataFolder(const std::filesystem::path& folder);

}  // namespace spn
