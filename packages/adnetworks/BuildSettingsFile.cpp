/*
 * Loads a settings file in three checks, each logging its own error and giving null, so that
 * callers receive either a source whose root is an object or nothing.
 */
#include "packages/adnetworks/BuildSettingsFile.hpp"

#include <system_error>

#include <fmt/format.h>

#include "engine/log/Log.hpp"

namespace spn {

std::unique_ptr<JsonSource> ReadBuildSettings(const std::filesystem::path& file, std::string label) {
    // With an error_code the query returns false on failure instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        LogError(fmt::format("{}: no such build-settings file", label));
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<JsonSource> source = ReadJsonSource(file, label, reason);
    if (!source) {
        LogError(reason);
        return nullptr;
    }
    if (!source->root.is_object()) {
        LogError(source->Message(&source->root, fmt::format("expects an object, got {}", DescribeJson(source->root))));
        return nullptr;
    }
    return source;
}

}  // namespace spn
