#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/reflect/Json.hpp"

namespace spn {

// Deeper files are refused at parse time, which also bounds every walk over a document.
inline constexpr size_t kMaxJsonDepth = 512;

// A parsed JSON file that can tell the line of every value in it, so a message about a value
// can say where it is. Comments are allowed. The lines are found only when a message first asks
// (a second pass over the kept text), so a file that loads cleanly costs one bare parse. Held
// by pointer: the line table points into root.
struct JsonSource {
    std::string file;  // as messages name it
    Json root;
    std::string text;  // what root was parsed from

    // The line of a value of this file; 0 when it is not one of them.
    int LineOf(const Json* value) const;
    // "file:line: reason" (or "file: reason" when the line is unknown).
    std::string Where(const Json* value) const;
    std::string Message(const Json* value, std::string_view reason) const;

private:
    mutable std::once_flag linesFound_;  // loads on other threads may ask too
    mutable std::unordered_map<const Json*, int> lines_;
};

// Parses text; on failure returns null and sets `error` to "file:line: reason". A key
// given twice in one object, or nesting past kMaxJsonDepth, is a failure.
std::unique_ptr<JsonSource> ParseJsonSource(std::string text, std::string file, std::string& error);
// Reads and parses a file; `file` is the name messages use.
std::unique_ptr<JsonSource> ReadJsonSource(const std::filesystem::path& path, std::string file, std::string& error);

}  // namespace spn
