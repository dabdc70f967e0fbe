#pragma once
#include "packages/adnetworks/AdKind.hpp"

namespace spn {

// What each ad source serves and how it behaves, as the game relies on it:
// - primary: interstitials and banners by unit id;
// - secondary: interstitial, rewarded video and banner by placement id, preloaded by the caller;
// - mediation: interstitial and rewarded video after a start with its app key; it keeps a
//   rewarded video loaded by itself;
// - third: interstitial and rewarded interstitial after a start with its SDK key;
// - platform ad service: rewarded video after a start with the game id; it loads and reloads
//   its placements by itself.
struct AdNetworkProfile {
    bool offers[kAdKindCount] = {};
    bool loadsItself[kAdKindCount] = {};  // loaded at start and again after each show, without asking
    bool needsKey = false;                // loads nothing before Initialize(key)

    constexpr bool Offers(AdKind kind) const { return offers[Index(kind)]; }
    constexpr bool LoadsItself(AdKind kind) const { return loadsItself[Index(kind)]; }
};

constexpr AdNetworkProfile ProfileOf(AdNetworkKind network) {
    // Order of the flags: interstitial, rewarded video, rewarded interstitial, banner.
    switch (network) {
        case AdNetworkKind::Primary:
            return {{true, false, false, true}, {}, false};
        case AdNetworkKind::Secondary:
            return {{true, true, false, true}, {}, false};
        case AdNetworkKind::Mediation:
            return {{true, true, false, false}, {false, true, false, false}, true};
        case AdNetworkKind::Third:
            return {{true, false, true, false}, {}, true};
        case AdNetworkKind::PlatformService:
            return {{false, true, false, false}, {false, true, false, false}, true};
    }
    return {};
}

}  // namespace spn
