/*
 * Maps ad kinds and networks to two sets of text: readable words from switches, and settings keys
 * from the EnumNames tables.
 */
#include "packages/adnetworks/AdKind.hpp"

namespace spn {

std::string_view Describe(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedVideo:
            return "rewarded video";
        case AdKind::RewardedInterstitial:
            return "rewarded interstitial";
        case AdKind::Banner:
            return "banner";
    }
    // Fallback for a value outside the enum; the switch has no default.
    return "ad";
}

std::string_view Describe(AdNetworkKind network) {
    switch (network) {
        case AdNetworkKind::Primary:
            return "primary network";
        case AdNetworkKind::Secondary:
            return "secondary network";
        case AdNetworkKind::Mediation:
            return "mediation network";
        case AdNetworkKind::Third:
            return "third network";
        case AdNetworkKind::PlatformService:
            return "platform ad service";
    }
    return "ad network";
}

// The enum value is used as the table position, so the table must keep the enum's order:
// RewardedInterstitial is 2 and reads the third row. The value must be a declared one.
std::string_view KeyOf(AdKind kind) { return EnumNames(kind)[Index(kind)].name; }

std::string_view KeyOf(AdNetworkKind network) { return EnumNames(network)[Index(network)].name; }

}  // namespace spn
