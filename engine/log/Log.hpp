#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spn {

// Plain text lines, no decoration: the game's diagnostics are exact strings that
// scripts and tests wait for.
void Log(std::string_view line);
void LogWarning(std::string_view line);  // written as "warning: <line>"
void LogError(std::string_view line);    // written as "error: <line>"

// Sinks from now on: stderr (unless silenced) plus, when given, a file truncated at
// start. Until this is called, lines go to stderr only. A file that cannot be opened
// is reported and logging carries on without it.
void ConfigureLog(std::optional<std::filesystem::path> logFile);

// Tests silence stderr; the file sink and captures are unaffected.
void LogToStderr(bool enabled);

struct LogCaptureAccess;

// Records every line logged, from any thread, while it is alive. Captures may
// overlap; each sees all lines logged during its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // True when some line contains text.
    bool Contains(std::string_view text) const;
    // Lines recorded so far.
    size_t Count() const;
    // Lines recorded so far that contain text.
    size_t Count(std::string_view text) const;

private:
    friend struct LogCaptureAccess;
    void Record(std::string line);

    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

}  // namespace spn
