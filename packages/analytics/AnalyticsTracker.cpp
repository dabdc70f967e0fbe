#include "packages/analytics/AnalyticsTracker.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

#include "engine/log/Log.hpp"

namespace spn {

void AnalyticsTracker::LogScreen(std::string_view title) {
    Log(fmt::format("analytics screen: {}", title));
    if (!file_) return;
    // Opened for each view: views are few, and each is on disk once the call returns.
    std::ofstream out(*file_, std::ios::app | std::ios::binary);
    if (out) out << "screen: " << title << '\n' << std::flush;
    if (!out) LogWarning(fmt::format("analytics: cannot write {}: {}", file_->string(), std::strerror(errno)));
}

}  // namespace spn
