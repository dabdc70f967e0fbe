/*
 * Builds log text for ad events by joining the words for network, kind and type, then adding the
 * banner name and the reason where they are set.
 */
#include "packages/adnetworks/AdEvent.hpp"

#include <fmt/format.h>

namespace spn {

std::string_view Describe(AdEventType type) {
    switch (type) {
        case AdEventType::Initialized:
            return "initialised";
        case AdEventType::Loaded:
            return "loaded";
        case AdEventType::FailedToLoad:
            return "failed to load";
        case AdEventType::Shown:
            return "shown";
        case AdEventType::FailedToShow:
            return "failed to show";
        case AdEventType::Rewarded:
            return "rewarded";
        case AdEventType::Closed:
            return "closed";
    }
    // Reached only by a value outside the enum.
    return "event";
}

std::string DescribeEvent(const AdEvent& event) {
    // Initialized concerns the whole network, so its line leaves out the kind. A failed banner
    // named "top" gives: ads: primary network banner failed to load ("top"): no fill.
    std::string line =
        event.type == AdEventType::Initialized
            ? fmt::format("ads: {} initialised", Describe(event.network))
            : fmt::format("ads: {} {} {}", Describe(event.network), Describe(event.kind), Describe(event.type));
    if (!event.bannerName.empty()) line += fmt::format(" (\"{}\")", event.bannerName);
    if (!event.reason.empty()) line += ": " + event.reason;
    return line;
}

}  // namespace spn
