#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace spn {

// One word of a script line. Quoted words keep their spaces and never read as numbers
// or keywords, so an object named "to" or "12" can still be addressed.
struct ScriptToken {
    std::string text;
    bool quoted = false;
};

struct ScriptLineTokens {
    std::vector<ScriptToken> tokens;
    std::string error;  // empty when the line splits cleanly
};

// Splits a line at whitespace. "Double quotes" group words (\" and \\ inside them);
// a '#' that starts a word begins a comment running to the end of the line.
ScriptLineTokens SplitScriptLine(std::string_view line);

}  // namespace spn
