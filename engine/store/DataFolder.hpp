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

// Creates the folder and its parents; the folder itself is made private (0700),
// and an existing one of the player's is narrowed to 0700 too. Throws std::runtime_error naming the path
// and the reason when the folder cannot be had.
void EnsureDataFolder(const std::filesystem::path& folder);

// Creates file as an empty private file (0600) unless it exists, narrowing an existing
// one of the player's to 0600; a symbolic link is not followed. Returns 0, or the
// errno of the failure (ELOOP for a link, EACCES when it cannot be read or made).
int PreparePrivateFile(const std::filesystem::path& file);

}  // namespace spn
