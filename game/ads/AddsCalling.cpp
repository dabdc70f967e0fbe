/*
 * Serves the game's requests for ads, banners and web pages as static functions on a World, with
 * no state of their own. Decisions come from switches in the settings store, which Adds writes at
 * startup, and from what the networks report as loaded. Full-screen requests go to the secondary
 * network first, then the primary, then the others, and last to the in-house promotion. An
 * alternative-store build uses the primary network's interstitial alone. The registration at the
 * end exposes the same functions to scene events.
 */
#include "game/ads/AddsCalling.hpp"

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/ads/AddIds.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"

namespace spn::game {

namespace {

constexpr float kMediationReloadSeconds = 2.0f;
// Appears only in the log message; it does not select a placement.
constexpr const char* kPlatformPlacement = "rewardedVideo";
// Pannels_Banner and Remove_Banner must use the same name, or the removal would not find the
// banner.
constexpr const char* kPanelBannerName = "defaultBanner";
constexpr glm::vec2 kPanelBannerSize{290.0f, 240.0f};

int Pref(World& world, std::string_view key) { return world.prefs().GetInt(key); }
bool AltStore(World& world) { return Pref(world, keys::kAltStore) != 0; }
AdNetworks& Ads(World& world) { return world.Get<AdNetworks>(); }
std::string Id(World& world, std::string_view key) { return Ads(world).identifiers().Get(key); }

// The store switch is read on each call, so the unit follows the current setting.
std::string PrimaryInterstitialUnit(World& world) {
    return Id(world, AltStore(world) ? AddIds::AltStoreInterstitialId : AddIds::PrimaryInterstitialId);
}

// Shows the primary network's interstitial and starts the next one; false when none is loaded.
bool ShowPrimaryInterstitial(World& world) {
    AdNetwork& primary = Ads(world).primary();
    if (!primary.IsLoaded(AdKind::Interstitial)) return false;
    primary.Show(AdKind::Interstitial);
    // Asked for right after showing, so that a later request can find one loaded.
    primary.Load(AdKind::Interstitial, PrimaryInterstitialUnit(world));
    return true;
}

// The in-house full-screen promotion, packaged under "Big(Clone)".
void ShowInHouseFullScreen(World& world) {
    GameObject* big = world.Find("Big(Clone)");
    // Goes down three levels by first child. The promotion's object must keep that nesting; if a
    // level is missing, nothing is switched on.
    Transform* t = big ? big->transform().GetChild(0) : nullptr;
    t = t ? t->GetChild(0) : nullptr;
    t = t ? t->GetChild(0) : nullptr;
    if (t) t->gameObject().SetActive(true);
}

// The networks after the primary one, first that can serve.
void ShowFromTheOtherNetworks(World& world) {
    AdNetworks& ads = Ads(world);
    AdNetwork& mediation = ads.mediation();
    AdNetwork& third = ads.third();
    AdNetwork& platform = ads.platformService();
    mediation.LoadAfter(kMediationReloadSeconds, AdKind::Interstitial);
    // The order of these tests is the order of preference: mediation before the third network, the
    // third before the platform service, and within mediation a rewarded video before an
    // interstitial.
    if (mediation.IsLoaded(AdKind::RewardedVideo)) {
        mediation.Show(AdKind::RewardedVideo);
    } else if (mediation.IsLoaded(AdKind::Interstitial)) {
        mediation.Show(AdKind::Interstitial);
        mediation.LoadAfter(kMediationReloadSeconds, AdKind::Interstitial);
    } else if (third.IsLoaded(AdKind::RewardedInterstitial)) {
        third.Show(AdKind::RewardedInterstitial);
        third.Load(AdKind::RewardedInterstitial);
    } else if (third.IsLoaded(AdKind::Interstitial)) {
        third.Show(AdKind::Interstitial);
    } else if (platform.IsLoaded(AdKind::RewardedVideo)) {
        platform.Show(AdKind::RewardedVideo);
        world.prefs().SetInt(keys::kFallbackAds, 1);
        // Leaves Show_Ads armed, whatever the switch held when a rewarded request came this way.
        world.prefs().SetInt(keys::kShowAds, 1);
    } else {
        Log(fmt::format("Unable to show ad. The ad placement zone {} is not ready.", kPlatformPlacement));
        // Reached only when none of the networks above has an ad loaded.
        ShowInHouseFullScreen(world);
    }
}

// The secondary network's ad of `kind` when it has one (the next one then loads); else, once
// "POP" lets requests fall through, the primary network's interstitial or the others', and the
// secondary network loads its next.
void ShowThroughTheChain(World& world, AdKind kind, std::string_view unitKey) {
    AdNetwork& secondary = Ads(world).secondary();
    const std::string unit = Id(world, unitKey);
    // The secondary network's own ad needs no switch; the fallback setting matters only once it
    // has nothing loaded.
    if (secondary.IsLoaded(kind)) {
        secondary.Show(kind);
        secondary.Load(kind, unit);
        return;
    }
    if (Pref(world, keys::kFallbackAds) != 1) return;
    // The other networks are tried only if the primary had nothing to show, so one request does
    // not open two ads.
    if (!ShowPrimaryInterstitial(world)) ShowFromTheOtherNetworks(world);
    secondary.Load(kind, unit);
}

void HideNetworkBanners(World& world) {
    Ads(world).secondary().HideBanner();
    Ads(world).primary().HideBanner();
}

}  // namespace

// The switch has three cases. At 0 this call only arms it, so the first call shows nothing and the
// second enters the chain. At 1 the chain runs. Any other value suppresses the ad and stays as it
// is. The alternative store skips the switch altogether.
void AddsCalling::Show_Ads(World& world) {
    if (AltStore(world)) {
        AltStore_Show_Ads(world);
        return;
    }
    const int armed = Pref(world, keys::kShowAds);
    if (armed == 0) {
        world.prefs().SetInt(keys::kShowAds, 1);
        return;
    }
    if (armed != 1) return;
    ShowThroughTheChain(world, AdKind::Interstitial, AddIds::SecondaryInterstitialId);
}

void AddsCalling::Show_Rewarded_Ads(World& world) {
    if (AltStore(world)) {
        // That store's build has no rewarded video: an interstitial stands in.
        AltStore_Show_Ads(world);
        return;
    }
    // Unlike Show_Ads this does not look at the kShowAds switch, so a rewarded request is neither
    // held back nor used up by arming.
    ShowThroughTheChain(world, AdKind::RewardedVideo, AddIds::SecondaryRewardedId);
}

// The result is dropped on purpose of the store rule: with no interstitial loaded, no other
// network is tried.
void AddsCalling::AltStore_Show_Ads(World& world) { ShowPrimaryInterstitial(world); }

void AddsCalling::Show_Rating(World& world) {
    const std::string link =
        AltStore(world) ? Id(world, AddIds::AltStoreAppLinkPrefix) + Id(world, AddIds::AltStorePackageIdentifier)
                        : Id(world, AddIds::MainStoreAppPagePrefix) + Id(world, AddIds::PackageIdentifier);
    OpenAddress(world, link, "rating page");
    // Logged even when the address was empty and no page opened.
    world.Get<AnalyticsTracker>().LogScreen("RU");
}

// Alternative-store and family builds go to the rating page instead. Otherwise a family value of 0
// opens the more-games page, and any value besides 0 and 1 does nothing.
void AddsCalling::More_Games(World& world) {
    const int family = Pref(world, keys::kFamily);
    if (AltStore(world) || family == 1)
        Show_Rating(world);
    else if (family == 0)
        OpenAddress(world, Id(world, AddIds::MoreGamesURL), "more-games page");
}

void AddsCalling::Open_PrivacyPolicy(World& world) {
    OpenAddress(world, Id(world, AddIds::PrivacyPolicyURL), "privacy policy");
}

void AddsCalling::Top_Banner(World& world) {
    // Hides what either network shows first, so that two banners do not share the screen. If the
    // new one fails to load, the listener in Adds asks the primary network for a replacement.
    HideNetworkBanners(world);
    BannerRequest request;
    request.unitId = Id(world, AddIds::SecondaryBannerId);
    request.position = AdPosition::Top;
    Ads(world).secondary().ShowBanner(std::move(request));
}

void AddsCalling::Pannels_Banner(World& world) {
    // Panel banners depend on the same switch as the fallback networks; unless it is 1, no request
    // is made.
    if (Pref(world, keys::kFallbackAds) != 1) return;
    BannerRequest request;
    request.name = kPanelBannerName;
    request.unitId = Id(world, AddIds::PrimaryPanelBannerId);
    request.position = AdPosition::CenterLeft;
    request.size = kPanelBannerSize;
    Ads(world).primary().ShowBanner(std::move(request));
}

void AddsCalling::Remove_Banner(World& world) {
    HideNetworkBanners(world);
    // Mode 0 also ends the banner chain: the listener in Adds and Primary_Banner_Failed both
    // return on it, so a failure that arrives late does not bring a banner back.
    world.prefs().SetInt(keys::kBanner, 0);
    if (AltStore(world)) Ads(world).primary().RemoveBanner(kPanelBannerName);
}

// The last link of the banner chain. It needs a banner mode other than 0 and the fallback switch
// at 1, then clears the network banners before the in-house one takes their place.
void AddsCalling::Primary_Banner_Failed(World& world) {
    if (Pref(world, keys::kBanner) == 0 || Pref(world, keys::kFallbackAds) != 1) return;
    HideNetworkBanners(world);
    GameObject* ban = world.Find("Ban(Clone)");
    // The banner is the first child of "Ban(Clone)"; when either is absent, nothing appears.
    if (Transform* banner = ban ? ban->transform().GetChild(0) : nullptr) banner->gameObject().SetActive(true);
}

void AddsCalling::OpenAddress(World& world, const std::string& address, const char* what) {
    // An identifier left empty is a normal case: it is logged, with `what` naming the page, and
    // the platform is not called.
    if (address.empty()) {
        Log(fmt::format("no {} address in this build; nothing opened", what));
        return;
    }
    world.platform().OpenURL(address);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::AddsCalling, [](spn::TypeBuilder<spn::game::AddsCalling>& t) {
    using spn::game::AddsCalling;
    // The requests as scene events reach them: on the world of the component wired.
    auto on = [](void (*request)(spn::World&)) { return [request](AddsCalling& self) { request(self.world()); }; };
    // Scene events refer to a request by this text, so changing one means changing the scenes that
    // use it.
    t.Operation("Show_Ads", on(&AddsCalling::Show_Ads));
    t.Operation("Show_Rewarded_Ads", on(&AddsCalling::Show_Rewarded_Ads));
    t.Operation("AltStore_Show_Ads", on(&AddsCalling::AltStore_Show_Ads));
    t.Operation("Show_Rating", on(&AddsCalling::Show_Rating));
    t.Operation("More_Games", on(&AddsCalling::More_Games));
    t.Operation("Open_PrivacyPolicy", on(&AddsCalling::Open_PrivacyPolicy));
    t.Operation("Top_Banner", on(&AddsCalling::Top_Banner));
    t.Operation("Pannels_Banner", on(&AddsCalling::Pannels_Banner));
    t.Operation("Remove_Banner", on(&AddsCalling::Remove_Banner));
    t.Operation("Primary_Banner_Failed", on(&AddsCalling::Primary_Banner_Failed));
})
