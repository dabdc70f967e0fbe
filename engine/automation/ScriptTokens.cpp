/*
 * Splits one script line into words in a single left-to-right pass, with one index shared by the
 * quoted and unquoted branches. On an error the words split so far stay in the result, so error
 * has to be looked at before tokens.
 */
#include "engine/automation/ScriptTokens.hpp"

namespace spn {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

ScriptLineTokens SplitScriptLine(std::string_view line) {
    ScriptLineTokens out;
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        // Tested only where a word starts, so a#b stays one word.
        if (line[i] == '#') break;
        ScriptToken token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Other backslashes stay as written: \" gives a quote, while \n gives a backslash
                // and an n.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.text.push_back(line[i++]);
                    continue;
                }
                token.text.push_back(c);
            }
            if (!closed) {
                out.error = "a quoted text is not closed; end it with \"";
                return out;
            }
            if (i < line.size() && !IsSpace(line[i])) {
                out.error = "a quoted text must be followed by a space or the end of the line";
                return out;
            }
        } else {
            while (i < line.size() && !IsSpace(line[i])) token.text.push_back(line[i++]);
        }
        // An empty pair of quotes also arrives here, giving an empty token marked quoted.
        out.tokens.push_back(std::move(token));
    }
    return out;
}

}  // namespace spn
