#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/reflect/Json.hpp"

namespace spn {

// Deeper files are refused at parse time, which also bounds every walk over a document.
inline constexpr size_t kMaxJsonDepth = 512;

// A parsed JSON file that knows the line of every value in it, so a message about a value
// can say where it is. Comments are allowed. Held by pointer: the line table points into root.
struct JsonSource {
    std::string file;  // as messages name it
    Json root;
    std::unordered_map<const Json*, int> lines;

    // The line of a value of this file; 0 when it is not one of them.
    int LineOf(const Json* value) const;
    // "file:line: reason" (or "file: reason" when the line is unknown).
    std::string Where(const Json* value) const;
    std::string Message(const Json* value, std::string_view reason) const;
};

// Parses text; on failure returns null and sets `error` to "file:line: reason". A key
// given twice in one object, or nesting past kMaxJsonDepth, is a failure.
std::unique_ptr<JsonSource> ParseJsonSource(std::string_view text, std::string file, std::string& error);
// Reads and parses a file; `file` is the name messages use.
std::unique_ptr<JsonSource> ReadJsonSource(const std::filesystem::path& path, std::string file, std::string& error);

}  // namespace spn
