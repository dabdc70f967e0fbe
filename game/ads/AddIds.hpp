#pragma once
#include <string_view>

// The identifiers the ad facade reads, by the names the build-settings files give them
// (assets/config/ads.json and store.json, read into AdNetworks::identifiers()). Their values are
// settings of the build, never code.
namespace spn::game::AddIds {

inline constexpr std::string_view PrimaryBannerId = "PrimaryBannerId";
inline constexpr std::string_view PrimaryInterstitialId = "PrimaryInterstitialId";
inline constexpr std::string_view PrimaryPanelBannerId = "PrimaryPanelBannerId";
inline constexpr std::string_view SecondaryBannerId = "SecondaryBannerId";
inline constexpr std::string_view SecondaryInterstitialId = "SecondaryInterstitialId";
inline constexpr std::string_view SecondaryRewardedId = "SecondaryRewardedId";
inline constexpr std::string_view PlatformAdsGameId = "PlatformAdsGameId";
inline constexpr std::string_view propertyID = "propertyID";
inline constexpr std::string_view Appkey = "Appkey";
inline constexpr std::string_view ThirdNetworkSdkKey = "ThirdNetworkSdkKey";
inline constexpr std::string_view MoreGamesURL = "MoreGamesURL";
inline constexpr std::string_view AltStoreBannerId = "AltStoreBannerId";
inline constexpr std::string_view AltStoreInterstitialId = "AltStoreInterstitialId";
inline constexpr std::string_view AltStorePropertyID = "AltStorePropertyID";
// Store addresses: the rating page is a prefix followed by the package identifier.
inline constexpr std::string_view MainStoreAppPagePrefix = "MainStoreAppPagePrefix";
inline constexpr std::string_view AltStoreAppLinkPrefix = "AltStoreAppLinkPrefix";
inline constexpr std::string_view PackageIdentifier = "PackageIdentifier";
inline constexpr std::string_view AltStorePackageIdentifier = "AltStorePackageIdentifier";
// The facade's privacy-policy address (empty by default) and the main menu's own document.
inline constexpr std::string_view PrivacyPolicyURL = "PrivacyPolicyURL";
inline constexpr std::string_view MainMenuPrivacyPolicyURL = "MainMenuPrivacyPolicyURL";

}  // namespace spn::game::AddIds
