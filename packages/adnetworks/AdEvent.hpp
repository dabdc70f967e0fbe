#pragma once
#include <string>
#include <string_view>

#include "packages/adnetworks/AdKind.hpp"

namespace spn {

enum class AdEventType { Initialized, Loaded, FailedToLoad, Shown, FailedToShow, Rewarded, Closed };

std::string_view Describe(AdEventType type);

// What a network tells its listeners, always in a later frame than the call that caused it.
struct AdEvent {
    AdEventType type = AdEventType::Loaded;
    AdNetworkKind network = AdNetworkKind::Primary;
    AdKind kind = AdKind::Interstitial;
    std::string unitId;      // as the load or banner request gave it
    std::string bannerName;  // banners only: the request's name ("" for the network's own banner)
    std::string reason;      // failures only: "no fill", "not initialised"...
};

// The log line of an event: "ads: secondary network interstitial failed to load: no fill".
std::string DescribeEvent(const AdEvent& event);

}  // namespace spn
