#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace spn {

// Records screen views: each one as a line "screen: <title>" appended to the tracker's file
// (in the player's data folder; the app names it, tests pick their own) and as the log line
// "analytics screen: <title>", the title exactly as given. A world service:
// world.Get<AnalyticsTracker>().LogScreen("In Main Menu").
class AnalyticsTracker {
public:
    // The file's usual name in the data folder.
    static constexpr const char* kFileName = "analytics.log";

    // Where lines go from now on; without a file, views reach the log only.
    void SetFile(std::filesystem::path file) { file_ = std::move(file); }
    const std::optional<std::filesystem::path>& file() const { return file_; }

    // A file that cannot be written is reported as a warning; the log line is written anyway.
    void LogScreen(std::string_view title);

private:
    std::optional<std::filesystem::path> file_;
};

}  // namespace spn
