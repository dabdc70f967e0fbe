#pragma once
#include <string_view>

// Every key the game keeps in the settings store. Keys are case-sensitive: "Player" (picked
// on the selection screen) and "player" (the gameplay scene's working copy) are two keys.
namespace spn::game::keys {

inline constexpr std::string_view kChosenAvatar = "Player";
inline constexpr std::string_view kActiveAvatar = "player";
inline constexpr std::string_view kActivity = "Activity";
inline constexpr std::string_view kUnlockedLevels = "UnlockedLevels";
inline constexpr std::string_view kReward = "reward";
inline constexpr std::string_view kLanguageIndex = "Language_Index";
inline constexpr std::string_view kLanguage = "Language";
inline constexpr std::string_view kAltStore = "CorvelAds";
inline constexpr std::string_view kFamily = "IsFamily";
inline constexpr std::string_view kShowAds = "Show_Ads";
inline constexpr std::string_view kBanner = "banner";
inline constexpr std::string_view kFallbackAds = "POP";
inline constexpr std::string_view kPrimaryBannerPlaced = "PAK";
// The avatar unlock flags are keyed by the avatar object's name ("Male", "Female").

}  // namespace spn::game::keys
