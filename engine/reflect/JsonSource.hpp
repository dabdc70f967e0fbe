#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Json.hpp"

namespace spn {

// Deeper files are refused at parse time, which also bounds every walk over a document.
inline constexpr size_t kMaxJsonDepth = 512;

// A parsed JSON file that can tell the line of every value in it, so a message about a value
// can say where it is. Comments are allowed. Held by pointer: its values point into it.
struct JsonSource {
    JsonSource(std::string file, JsonDocument document);
    JsonSource(const JsonSource&) = delete;
    JsonSource& operator=(const JsonSource&) = delete;

    std::string file;  // as messages name it
    const JsonDocument document;
    const Json& root;

    // The line of a value of this file (of its key, for a member); 0 when it is not one of them.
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
