/*
 * Runs one ad source on top of its owner's callback queue. Full-screen ads go from Load through
 * FinishLoad to Show and Close, while banners go from ShowBanner to FinishBanner. Notify calls
 * listeners directly and is reached only from queued work; code that runs inside a caller's
 * request reports through Post instead. Queued work finds its slot, ad or banner again when it
 * runs, because listeners and callers may have changed the state since.
 */
#include "packages/adnetworks/AdNetwork.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "packages/adnetworks/TestAdOverlay.hpp"

namespace spn {

AdNetwork::AdNetwork(AdNetworks& owner, AdNetworkKind kind) : owner_(owner), kind_(kind), profile_(ProfileOf(kind)) {}

AdEvent AdNetwork::MakeEvent(AdEventType type, AdKind kind) const {
    AdEvent event;
    event.type = type;
    event.network = kind_;
    event.kind = kind;
    return event;
}

void AdNetwork::Post(AdEvent event) {
    // The event is moved into the queued call, but the network is held by plain pointer and must
    // still exist when the queue runs.
    owner_.Post(0.0, [this, event = std::move(event)] { Notify(event); });
}

void AdNetwork::Notify(const AdEvent& event) {
    Log(DescribeEvent(event));
    std::erase_if(listeners_, [](const Listener& l) { return l.owner && l.owner->expired(); });
    // A listener may add or remove listeners: call the ones there were when the event came.
    const std::vector<Listener> snapshot = listeners_;
    // Because of the copy, a listener removed during this event can still hear it, and one added
    // during it waits for the next event.
    for (const Listener& listener : snapshot) {
        if (listener.filter && (listener.filter->first != event.type || listener.filter->second != event.kind))
            continue;
        if (listener.owner && listener.owner->expired()) continue;  // gone during this event
        listener.call(event);
    }
}

// The first failed check gives the reason, so a kind that is not served is reported as such even
// before initialisation. The word in `what` also picks the event: "show" gives FailedToShow,
// anything else FailedToLoad.
bool AdNetwork::Refuses(AdKind kind, bool banner, std::string_view what) {
    std::string reason;
    if (!Offers(kind))
        reason = fmt::format("the {} serves no {}", name(), Describe(kind));
    else if (banner != (kind == AdKind::Banner))
        reason = banner ? "not a banner" : "banners go through ShowBanner";
    else if (profile_.needsKey && !initialized_)
        reason = "not initialised";
    if (reason.empty()) return false;
    LogWarning(fmt::format("ads: {} {}: cannot {}: {}", name(), Describe(kind), what, reason));
    AdEvent event = MakeEvent(what == "show" ? AdEventType::FailedToShow : AdEventType::FailedToLoad, kind);
    event.reason = std::move(reason);
    Post(std::move(event));
    return true;
}

// --- start ---

void AdNetwork::Initialize(std::string_view key) {
    if (initialized_) return;
    // The flag stays false here, so a later call with a key can still start the network.
    if (profile_.needsKey && key.empty()) {
        LogError(fmt::format("ads: the {} cannot start without its key; it will serve nothing", name()));
        return;
    }
    // Must be set before the loads below, which Refuses would otherwise turn down on a network
    // that needs a key.
    initialized_ = true;
    // Initialized carries Interstitial as its kind whatever the network serves, so a filtered
    // listener must name that kind to hear it.
    Post(MakeEvent(AdEventType::Initialized, AdKind::Interstitial));
    for (size_t i = 0; i < kAdKindCount; ++i)
        if (profile_.loadsItself[i]) Load(static_cast<AdKind>(i));
}

// --- full-screen ads ---

void AdNetwork::Load(AdKind kind, std::string unitId) {
    if (Refuses(kind, false, "load")) return;
    Slot& slot = slots_[Index(kind)];
    // A repeated request is dropped without an event, and the slot keeps the first request's unit
    // id.
    if (slot.loaded || slot.loading) return;
    slot.loading = true;
    slot.unitId = std::move(unitId);
    // Whether it fills is settled by the settings as they are when the load is asked for.
    const bool fills = owner_.settings().Fills(kind_, kind);
    owner_.Post(owner_.settings().Of(kind_).loadSeconds, [this, kind, fills] { FinishLoad(kind, fills); });
}

void AdNetwork::LoadAfter(float seconds, AdKind kind, std::string unitId) {
    // A negative delay counts as 0. The checks in Load happen when the delay ends, so a network
    // initialised in the meantime accepts the request.
    owner_.Post(std::max(0.0f, seconds), [this, kind, unitId = std::move(unitId)] { Load(kind, unitId); });
}

void AdNetwork::FinishLoad(AdKind kind, bool fills) {
    Slot& slot = slots_[Index(kind)];
    // Both flags are settled before Notify, so a listener can call Show on Loaded, or Load again
    // on FailedToLoad.
    slot.loading = false;
    slot.loaded = fills;
    AdEvent event = MakeEvent(fills ? AdEventType::Loaded : AdEventType::FailedToLoad, kind);
    event.unitId = slot.unitId;
    if (!fills) event.reason = "no fill";
    Notify(event);
}

bool AdNetwork::IsLoaded(AdKind kind) const { return IsFullScreen(kind) && slots_[Index(kind)].loaded; }

bool AdNetwork::IsLoading(AdKind kind) const { return IsFullScreen(kind) && slots_[Index(kind)].loading; }

bool AdNetwork::Show(AdKind kind) {
    if (Refuses(kind, false, "show")) return false;
    Slot& slot = slots_[Index(kind)];
    if (!slot.loaded) {
        AdEvent event = MakeEvent(AdEventType::FailedToShow, kind);
        event.reason = slot.loading ? "still loading" : "nothing loaded";
        Post(std::move(event));
        return false;
    }
    // Cleared at once, so a second Show before another load fails with "nothing loaded".
    slot.loaded = false;
    const uint64_t id = nextToken_++;
    // The close button goes through RequestClose, so the overlay is not destroyed from inside its
    // own callback.
    GameObject& overlay = BuildTestAd(owner_.world(), name(), Describe(kind), [this, id] { RequestClose(id); });
    shown_.push_back({id, kind, slot.unitId, Ref<GameObject>(&overlay)});
    AdEvent shown = MakeEvent(AdEventType::Shown, kind);
    shown.unitId = slot.unitId;
    Post(std::move(shown));
    // Button and timer use the same id; whichever runs first closes the ad and the other finds
    // nothing.
    owner_.Post(owner_.settings().testAdSeconds, [this, id] { Close(id); });
    return true;
}

bool AdNetwork::IsShowing(AdKind kind) const {
    return std::any_of(shown_.begin(), shown_.end(), [kind](const ShownAd& ad) { return ad.kind == kind; });
}

void AdNetwork::CloseShown(AdKind kind) {
    // RequestClose only queues the work, so shown_ does not change during this loop.
    for (const ShownAd& ad : shown_)
        if (ad.kind == kind) RequestClose(ad.id);
}

void AdNetwork::RequestClose(uint64_t id) {
    owner_.Post(0.0, [this, id] { Close(id); });
}

void AdNetwork::Close(uint64_t id) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [id](const ShownAd& ad) { return ad.id == id; });
    if (it == shown_.end()) return;  // closed already: by its button, or by its time
    // Moved out before the erase, since listeners called below may show another ad and change
    // shown_.
    const ShownAd ad = std::move(*it);
    shown_.erase(it);
    if (GameObject* overlay = ad.overlay.Get()) owner_.world().Destroy(*overlay);
    AdEvent event = MakeEvent(AdEventType::Rewarded, ad.kind);
    event.unitId = ad.unitId;
    // Rewarded goes out before Closed, and the same event object is reused for both.
    if (IsRewarded(ad.kind)) Notify(event);
    event.type = AdEventType::Closed;
    Notify(event);
    // Comes after the listeners; if one of them has already started a load, this call does
    // nothing.
    if (profile_.LoadsItself(ad.kind)) Load(ad.kind, ad.unitId);
}

// --- banners ---

AdNetwork::Banner* AdNetwork::FindBanner(std::string_view name) {
    auto it =
        std::find_if(banners_.begin(), banners_.end(), [name](const Banner& b) { return b.request.name == name; });
    // Points into banners_, so it holds only until that vector changes.
    return it == banners_.end() ? nullptr : &*it;
}

const AdNetwork::Banner* AdNetwork::FindBanner(std::string_view name) const {
    return const_cast<AdNetwork*>(this)->FindBanner(name);
}

void AdNetwork::ShowBanner(BannerRequest request) {
    if (Refuses(AdKind::Banner, true, "load")) return;
    // Keeps names unique, which lets FindBanner stop at the first match.
    RemoveBanner(request.name);
    const uint64_t token = nextToken_++;
    const bool fills = owner_.settings().Fills(kind_, AdKind::Banner);
    // Copied before the request is moved into banners_, because the queued call needs the name
    // too.
    std::string name = request.name;
    banners_.push_back({std::move(request), token, {}});
    owner_.Post(owner_.settings().Of(kind_).loadSeconds,
                [this, name = std::move(name), token, fills] { FinishBanner(name, token, fills); });
}

void AdNetwork::FinishBanner(const std::string& bannerName, uint64_t token, bool fills) {
    Banner* banner = FindBanner(bannerName);
    // If "top" is requested with token 5 and again with token 6, the finish for 5 finds token 6
    // and stops without an event.
    if (!banner || banner->token != token) return;  // removed or replaced while it loaded
    AdEvent event = MakeEvent(fills ? AdEventType::Loaded : AdEventType::FailedToLoad, AdKind::Banner);
    event.unitId = banner->request.unitId;
    event.bannerName = bannerName;
    if (fills) {
        banner->overlay = Ref<GameObject>(&BuildTestBanner(owner_.world(), name(), banner->request));
    } else {
        event.reason = "no fill";
        // A failed banner leaves no entry. `banner` must not be used after this erase.
        std::erase_if(banners_, [&](const Banner& b) { return b.token == token; });
    }
    Notify(event);
}

void AdNetwork::RemoveBanner(std::string_view bannerName) {
    // A banner still loading has no overlay to destroy; erasing its entry is enough to make its
    // queued finish stop. No event is sent.
    for (const Banner& banner : banners_)
        if (banner.request.name == bannerName)
            if (GameObject* overlay = banner.overlay.Get()) owner_.world().Destroy(*overlay);
    std::erase_if(banners_, [bannerName](const Banner& b) { return b.request.name == bannerName; });
}

void AdNetwork::HideAllBanners() {
    for (const Banner& banner : banners_)
        if (GameObject* overlay = banner.overlay.Get()) owner_.world().Destroy(*overlay);
    banners_.clear();
}

bool AdNetwork::IsBannerShown(std::string_view bannerName) const { return BannerObject(bannerName) != nullptr; }

GameObject* AdNetwork::BannerObject(std::string_view bannerName) const {
    const Banner* banner = FindBanner(bannerName);
    GameObject* overlay = banner ? banner->overlay.Get() : nullptr;
    // An overlay already marked for destruction counts as gone, even while the reference still
    // finds it.
    return overlay && !overlay->destroyPending() ? overlay : nullptr;
}

// --- listeners ---

int AdNetwork::Add(Listener listener) {
    // Replaces the 0 passed by the AddListener overloads. Ids count up from 1 and are not reused
    // after removal.
    listener.id = nextListenerId_++;
    listeners_.push_back(std::move(listener));
    return listeners_.back().id;
}

int AdNetwork::AddListener(AdListener listener) { return Add({0, std::nullopt, std::nullopt, std::move(listener)}); }

int AdNetwork::AddListener(AdEventType type, AdKind kind, AdListener listener) {
    return Add({0, std::make_pair(type, kind), std::nullopt, std::move(listener)});
}

int AdNetwork::AddListener(const Object& owner, AdEventType type, AdKind kind, AdListener listener) {
    // The life token is stored as a weak pointer, so listening does not keep the owner alive.
    return Add({0, std::make_pair(type, kind), owner.LifeToken(), std::move(listener)});
}

void AdNetwork::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace spn
