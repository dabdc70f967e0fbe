#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/reflect/EnumNames.hpp"

namespace spn {

// The kinds of advertisement a network can serve. Rewarded kinds pay out when they close.
enum class AdKind { Interstitial, RewardedVideo, RewardedInterstitial, Banner };
constexpr auto EnumNames(AdKind) {
    return std::to_array<EnumName<AdKind>>({
        {"interstitial", AdKind::Interstitial},
        {"rewardedVideo", AdKind::RewardedVideo},
        {"rewardedInterstitial", AdKind::RewardedInterstitial},
        {"banner", AdKind::Banner},
    });
}
inline constexpr size_t kAdKindCount = 4;

// The ad sources the game uses, each by what it is for rather than by vendor.
enum class AdNetworkKind { Primary, Secondary, Mediation, Third, PlatformService };
constexpr auto EnumNames(AdNetworkKind) {
    return std::to_array<EnumName<AdNetworkKind>>({
        {"primary", AdNetworkKind::Primary},
        {"secondary", AdNetworkKind::Secondary},
        {"mediation", AdNetworkKind::Mediation},
        {"third", AdNetworkKind::Third},
        {"platform", AdNetworkKind::PlatformService},
    });
}
inline constexpr size_t kAdNetworkCount = 5;

constexpr size_t Index(AdKind kind) { return static_cast<size_t>(kind); }
constexpr size_t Index(AdNetworkKind network) { return static_cast<size_t>(network); }

constexpr bool IsRewarded(AdKind kind) { return kind == AdKind::RewardedVideo || kind == AdKind::RewardedInterstitial; }
constexpr bool IsFullScreen(AdKind kind) { return kind != AdKind::Banner; }

// Words for messages and the test ad's label: "rewarded video", "secondary network".
std::string_view Describe(AdKind kind);
std::string_view Describe(AdNetworkKind network);
// The key the settings file uses: "rewardedVideo", "platform".
std::string_view KeyOf(AdKind kind);
std::string_view KeyOf(AdNetworkKind network);

}  // namespace spn
