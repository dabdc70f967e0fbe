#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "packages/adnetworks/AdEvent.hpp"
#include "packages/adnetworks/AdKind.hpp"
#include "packages/adnetworks/AdNetworkProfile.hpp"
#include "packages/adnetworks/BannerRequest.hpp"

namespace spn {

class AdNetworks;
class GameObject;

using AdListener = std::function<void(const AdEvent&)>;

// One ad source: it loads ads of the kinds it serves, says whether one is loaded, shows it,
// and tells its listeners what became of each request. Every callback comes in a later frame
// than the call behind it, on the main thread; none comes from inside a call. On the desktop a
// shown ad is a test ad (see TestAdOverlay) that closes itself after the settings' time or on
// its close button; whether loads fill is a setting (AdSettings).
//
// Reached through the world's AdNetworks: world.Get<AdNetworks>().secondary().
class AdNetwork {
public:
    AdNetwork(AdNetworks& owner, AdNetworkKind kind);
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    AdNetworkKind kind() const { return kind_; }
    std::string_view name() const { return Describe(kind_); }
    const AdNetworkProfile& profile() const { return profile_; }
    bool Offers(AdKind kind) const { return profile_.Offers(kind); }

    // Starts the network with its key (app key, SDK key or game id). A network that needs a key
    // loads nothing before this, and one that loads by itself starts loading here. An empty key
    // is refused with an error. Listeners hear Initialized.
    void Initialize(std::string_view key);
    bool IsInitialized() const { return initialized_; }

    // Starts loading an ad of a full-screen kind; nothing when one is loaded or loading already.
    // Listeners hear Loaded or FailedToLoad.
    void Load(AdKind kind, std::string unitId = {});
    // The same, a number of seconds (real time) from now.
    void LoadAfter(float seconds, AdKind kind, std::string unitId = {});
    bool IsLoaded(AdKind kind) const;
    bool IsLoading(AdKind kind) const;

    // Shows the loaded ad of that kind at once; the network has none loaded from then on.
    // Listeners hear Shown, and when it closes Rewarded (for rewarded kinds) and Closed. With
    // nothing loaded it returns false and listeners hear FailedToShow.
    bool Show(AdKind kind);
    bool IsShowing(AdKind kind) const;
    // Closes the test ads of that kind now up, as their close buttons do (in the next frame).
    void CloseShown(AdKind kind);

    // Loads a banner and puts it on screen; listeners hear Loaded or FailedToLoad with the
    // banner's name. A request replaces a banner of the same name, shown or still loading.
    void ShowBanner(BannerRequest request);
    // The network's own (unnamed) banner goes; named ones stay.
    void HideBanner() { RemoveBanner(""); }
    void RemoveBanner(std::string_view name);
    void HideAllBanners();
    bool IsBannerShown(std::string_view name = {}) const;
    // The test banner's root object, when that banner is on screen.
    GameObject* BannerObject(std::string_view name = {}) const;

    // Every event, or only those of one type and kind. Returns an id for RemoveListener. A
    // listener with an owner (the component it calls into) is dropped once the owner is gone.
    int AddListener(AdListener listener);
    int AddListener(AdEventType type, AdKind kind, AdListener listener);
    int AddListener(const Object& owner, AdEventType type, AdKind kind, AdListener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

private:
    struct Slot {
        bool loaded = false;
        bool loading = false;
        std::string unitId;
    };
    struct ShownAd {
        uint64_t id;
        AdKind kind;
        std::string unitId;
        Ref<GameObject> overlay;
    };
    struct Banner {
        BannerRequest request;
        uint64_t token;
        Ref<GameObject> overlay;  // empty while it loads
    };
    struct Listener {
        int id;
        std::optional<std::pair<AdEventType, AdKind>> filter;
        std::optional<std::weak_ptr<Object*>> owner;
        AdListener call;
    };

    AdEvent MakeEvent(AdEventType type, AdKind kind) const;
    // Refuses a request of a kind this network cannot serve, with a warning; true when refused.
    bool Refuses(AdKind kind, bool banner, std::string_view what);
    // Posts an event for the next frame.
    void Post(AdEvent event);
    void Notify(const AdEvent& event);
    void FinishLoad(AdKind kind, bool fills);
    void RequestClose(uint64_t id);
    void Close(uint64_t id);
    int Add(Listener listener);
    void FinishBanner(const std::string& name, uint64_t token, bool fills);
    Banner* FindBanner(std::string_view name);
    const Banner* FindBanner(std::string_view name) const;

    AdNetworks& owner_;
    AdNetworkKind kind_;
    AdNetworkProfile profile_;
    bool initialized_ = false;
    std::array<Slot, kAdKindCount> slots_{};
    std::vector<ShownAd> shown_;
    std::vector<Banner> banners_;
    std::vector<Listener> listeners_;
    uint64_t nextToken_ = 1;
    int nextListenerId_ = 1;
};

}  // namespace spn
