/*
 * Sends each log line to the live LogCapture objects and then to an spdlog logger that writes to
 * stderr, a file, both or neither. One process-wide state, created on first use, holds the sinks
 * and the list of captures under a single mutex. Each capture guards its own lines with a second
 * mutex, which Write takes while holding the first, so code holding a capture's mutex must not
 * log.
 */
#include "engine/log/Log.hpp"

#include <algorithm>
#include <memory>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace spn {

// LogCapture::Record is private and Write is local to this file, so the header befriends this
// struct to pass the call on.
struct LogCaptureAccess {
    static void Record(LogCapture& capture, const std::string& line) { capture.Record(line); }
};

namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> stderrSink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> fileSink;
    bool toStderr = true;
    std::vector<LogCapture*> captures;
    spdlog::logger logger{"spannerfield"};

    // Caller holds mutex.
    void RebuildSinks() {
        auto& sinks = logger.sinks();
        sinks.clear();
        if (toStderr) sinks.push_back(stderrSink);
        if (fileSink) sinks.push_back(fileSink);
        // A pattern applies to the sinks present when it is set, so a newly added file sink needs
        // it again. "%v" prints the message alone.
        logger.set_pattern("%v");
    }
};

// Never destroyed, so lines logged from other static destructors still have somewhere to go.
LogState& State() {
    static LogState* state = [] {
        auto* created = new LogState;
        created->logger.set_level(spdlog::level::trace);
        created->logger.flush_on(spdlog::level::trace);  // a crash must not eat the last lines
        created->RebuildSinks();
        return created;
    }();
    return *state;
}

void Write(spdlog::level::level_enum level, std::string_view prefix, std::string_view line) {
    std::string text;
    text.reserve(prefix.size() + line.size());
    text.append(prefix).append(line);
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Captures get the prefixed text, even when there is no sink to write to.
    for (LogCapture* capture : state.captures) LogCaptureAccess::Record(*capture, text);
    // Passed as a string view, the text is not read as a format string, so braces come out as
    // written.
    state.logger.log(level, spdlog::string_view_t(text.data(), text.size()));
}

}  // namespace

void Log(std::string_view line) { Write(spdlog::level::info, "", line); }
void LogWarning(std::string_view line) { Write(spdlog::level::warn, "warning: ", line); }
void LogError(std::string_view line) { Write(spdlog::level::err, "error: ", line); }

void ConfigureLog(std::optional<std::filesystem::path> logFile) {
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> fileSink;
    std::string failure;
    if (logFile) {
        try {
            fileSink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile->string(), true);
        } catch (const spdlog::spdlog_ex& e) {
            failure = "cannot open log file " + logFile->string() + ": " + e.what();
        }
    }
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // Replaces any earlier file sink, also when no path was given or opening failed.
        state.fileSink = std::move(fileSink);
        state.RebuildSinks();
    }
    // Logged after the lock is released, because Write takes the same non-recursive mutex, and
    // after the rebuild, so it reaches the new sinks.
    if (!failure.empty()) LogError(failure);
}

void LogToStderr(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
    state.RebuildSinks();
}

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    // Waits for a Write in progress, so no line is recorded into this capture once it is off the
    // list.
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Record(std::string line) {
    std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
}

std::vector<std::string> LogCapture::Lines() const {
    // The copy is made under the lock, so the caller can walk it while other threads log.
    std::lock_guard lock(mutex);
    return lines;
}

// Takes no lock here, since Count locks the same non-recursive mutex.
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count() const {
    std::lock_guard lock(mutex);
    return lines.size();
}

size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

}  // namespace spn
