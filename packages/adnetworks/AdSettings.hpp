#pragma once
#include <array>

#include "packages/adnetworks/AdKind.hpp"

namespace spn {

struct JsonSource;

// How the desktop stands in for each network: whether its loads fill, per kind, and how long
// a load takes (seconds of real time; 0 means the next frame).
struct AdNetworkSettings {
    std::array<bool, kAdKindCount> fills{true, true, true, true};
    float loadSeconds = 0.0f;
};

// The ads part of the build settings (config/ads.json). The defaults: every load fills at
// once, and a test ad closes itself after 5 seconds.
struct AdSettings {
    float testAdSeconds = 5.0f;  // real time
    std::array<AdNetworkSettings, kAdNetworkCount> networks{};

    AdNetworkSettings& Of(AdNetworkKind network) { return networks[Index(network)]; }
    const AdNetworkSettings& Of(AdNetworkKind network) const { return networks[Index(network)]; }
    bool Fills(AdNetworkKind network, AdKind kind) const { return Of(network).fills[Index(kind)]; }
    void SetFills(AdNetworkKind network, AdKind kind, bool fills) { Of(network).fills[Index(kind)] = fills; }
};

// Reads "testAdSeconds" and "networks" from a parsed settings file into `settings`:
//     "testAdSeconds": 5,
//     "networks": { "secondary": { "loadSeconds": 0.5, "interstitial": true, "rewardedVideo": false } }
// An entry it cannot use (unknown network or kind, a kind the network does not serve, a wrong
// type, a negative time) is logged as a warning with its file and line and leaves the value
// as it was; returns how many such entries there were.
int ReadAdSettings(const JsonSource& source, AdSettings& settings);

}  // namespace spn
