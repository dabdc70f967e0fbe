/*
 * Sets up the ad networks in two steps. Awake settles which bootstrap runs, writes the switches
 * that AddsCalling reads later, and starts mediation. Start brings up the remaining networks and
 * then registers the banner listeners. Both steps take unit ids and keys from the build
 * identifiers.
 */
#include "game/ads/Adds.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/ads/AddIds.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/adnetworks/AdNetworks.hpp"

namespace spn::game {

void Adds::Awake() {
    if (Adds* running = StoredInstance(world()); running && running != this) {
        // Set before the destroy so that Start does nothing should it still run for this copy.
        // Returning here also keeps the copy from rewriting the running one's settings.
        duplicate_ = true;
        world().Destroy(gameObject());
        return;
    }
    StoreInstance(this);
    SettingsStore& prefs = world().prefs();
    AdNetworks& ads = world().Get<AdNetworks>();
    // 1 is the smart banner, 2 the top banner, 0 none; SmartBanner wins when both are set. The
    // failure listeners read this value again to decide whether a replacement is wanted.
    prefs.SetInt(keys::kBanner, SmartBanner ? 1 : TopBanner ? 2 : 0);
    ads.mediation().Initialize(ads.identifiers().Get(AddIds::Appkey));
    ads.mediation().Load(AdKind::Interstitial);
    prefs.SetInt(keys::kFamily, IsFamily ? 1 : 0);
    if (IsAltStore) {
        prefs.SetInt(keys::kAltStore, 1);
        // Overrides the family value written just above, so an alternative-store build counts as
        // non-family whatever IsFamily says.
        prefs.SetInt(keys::kFamily, 0);
    } else {
        prefs.SetInt(keys::kAltStore, 0);
    }
    // Armed from the outset: at 0 the first Show_Ads call would only arm itself and show nothing.
    prefs.SetInt(keys::kShowAds, 1);
}

void Adds::Start() {
    if (duplicate_) return;
    World& w = world();
    w.DontDestroyOnLoad(gameObject());
    w.platform().SetKeepDisplayAwake(true);
    AdNetworks& ads = w.Get<AdNetworks>();
    const BuildIdentifiers& ids = ads.identifiers();
    ads.third().Initialize(ids.Get(AddIds::ThirdNetworkSdkKey));
    ads.third().Load(AdKind::Interstitial);
    ads.third().Load(AdKind::RewardedInterstitial);
    ads.primary().Load(AdKind::Interstitial,
                       ids.Get(IsAltStore ? AddIds::AltStoreInterstitialId : AddIds::PrimaryInterstitialId));
    // The secondary network is preloaded by its caller, and the platform service loads itself
    // once started: without these nothing would ever be ready to show.
    ads.secondary().Load(AdKind::Interstitial, ids.Get(AddIds::SecondaryInterstitialId));
    ads.secondary().Load(AdKind::RewardedVideo, ids.Get(AddIds::SecondaryRewardedId));
    ads.platformService().Initialize(ids.Get(AddIds::PlatformAdsGameId));
    ListenToBanners();
}

void Adds::ListenToBanners() {
    AdNetworks& ads = world().Get<AdNetworks>();
    ads.secondary().AddListener(*this, AdEventType::FailedToLoad, AdKind::Banner, [this](const AdEvent& e) {
        // Only the unnamed banner has this replacement; a named one, such as a panel's, is left
        // alone.
        if (!e.bannerName.empty()) return;
        const int mode = world().prefs().GetInt(keys::kBanner);
        // Read when the failure arrives, not when the listener is added, so a banner removed in
        // the meantime (mode 0) is not brought back.
        if (mode != 1 && mode != 2) return;
        AdNetworks& networks = world().Get<AdNetworks>();
        BannerRequest request;
        request.unitId = networks.identifiers().Get(AddIds::PrimaryBannerId);
        request.position = AdPosition::Top;
        request.size = mode == 1 ? kSmartBannerSize : kStandardBannerSize;
        networks.primary().ShowBanner(std::move(request));
    });
    ads.primary().AddListener(*this, AdEventType::FailedToLoad, AdKind::Banner,
                              [this](const AdEvent&) { AddsCalling::Primary_Banner_Failed(world()); });
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::Adds, [](spn::TypeBuilder<spn::game::Adds>& t) {
    using spn::game::Adds;
    t.Field("SmartBanner", &Adds::SmartBanner);
    t.Field("TopBanner", &Adds::TopBanner);
    t.Field("IsFamily", &Adds::IsFamily);
    t.Field("IsAltStore", &Adds::IsAltStore);
})
