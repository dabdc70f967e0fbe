#pragma once
#include <string>

#include "engine/core/Component.hpp"

namespace spn {
class World;
}

namespace spn::game {

// The one place the game asks for ads and store pages. Every request is fired and forgotten:
// it returns at once, reports nothing, and does nothing when no ad source can serve it. The
// switches are in the settings store ("CorvelAds", "IsFamily", "Show_Ads", "banner", "POP"),
// the identifiers in the build settings (AddIds). The component carries the requests as
// operations, so scenes can wire them; code calls the static forms.
class AddsCalling final : public Component {
public:
    bool WantsUpdates() const override { return false; }

    // An interstitial: the secondary network first; once "POP" is set, the primary network,
    // then the mediation and third networks and the platform ad service.
    static void Show_Ads(World& world);
    // A rewarded video, tried as the interstitial is; the caller grants its reward itself.
    static void Show_Rewarded_Ads(World& world);
    // The primary network's interstitial, when one is loaded.
    static void AltStore_Show_Ads(World& world);
    // This game's store page, then the screen "RU" to analytics.
    static void Show_Rating(World& world);
    // The maker's developer page, or the rating page in the alternative store or in family mode.
    static void More_Games(World& world);
    static void Open_PrivacyPolicy(World& world);
    static void Top_Banner(World& world);
    static void Pannels_Banner(World& world);
    static void Remove_Banner(World& world);
    static void Primary_Banner_Failed(World& world);

    // Opens an address with the platform (the system's handler, never a shell). A build
    // without that address opens nothing and logs so.
    static void OpenAddress(World& world, const std::string& address, const char* what);
};

}  // namespace spn::game
