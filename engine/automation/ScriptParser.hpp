#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/ScriptCommand.hpp"

namespace spn {

struct ScriptParseError {
    int line = 0;         // 1-based; 0 when the file itself could not be read
    std::string message;  // "<script>:<line>: <reason>"
};

struct ParsedScript {
    Script script;
    std::vector<ScriptParseError> errors;  // every bad line, not just the first

    bool ok() const { return errors.empty(); }
};

// One command per line; blank lines and '#' comments are skipped. Every line is checked,
// so one run reports all the mistakes of a script.
ParsedScript ParseScript(std::string_view text, std::string name);
ParsedScript LoadScriptFile(const std::filesystem::path& file);

// The commands and their arguments, one per line, for --help and messages.
std::string ScriptCommandSummary();

}  // namespace spn
