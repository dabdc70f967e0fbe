#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/WorldSystem.hpp"
#include "packages/adnetworks/AdCallbackQueue.hpp"
#include "packages/adnetworks/AdNetwork.hpp"
#include "packages/adnetworks/AdSettings.hpp"
#include "packages/adnetworks/BuildIdentifiers.hpp"

namespace spn {

class World;

// The ad sources of a run, one of each kind, and the build settings they go by. A world
// service, made on first use (world.Get<AdNetworks>()), living as long as the world: across
// scene loads. When made it reads config/ads.json (fill settings, test-ad time, ad
// identifiers) and config/store.json (store addresses and other identifiers) from the asset
// folders; a missing or broken file is logged and the defaults stand. Early in every frame,
// before UI events, it delivers the callbacks that are due.
class AdNetworks final : public WorldSystem {
public:
    static constexpr const char* kAdsFile = "config/ads.json";
    static constexpr const char* kStoreFile = "config/store.json";

    explicit AdNetworks(World& world);
    ~AdNetworks() override;

    void Run(World& world, FrameStep step) override;

    AdNetwork& Network(AdNetworkKind kind) { return *networks_[Index(kind)]; }
    AdNetwork& primary() { return Network(AdNetworkKind::Primary); }
    AdNetwork& secondary() { return Network(AdNetworkKind::Secondary); }
    AdNetwork& mediation() { return Network(AdNetworkKind::Mediation); }
    AdNetwork& third() { return Network(AdNetworkKind::Third); }
    AdNetwork& platformService() { return Network(AdNetworkKind::PlatformService); }

    // May be changed at any time (tests do); loads and shows asked for later follow it.
    AdSettings& settings() { return settings_; }
    const AdSettings& settings() const { return settings_; }
    BuildIdentifiers& identifiers() { return identifiers_; }
    const BuildIdentifiers& identifiers() const { return identifiers_; }

    // Reads fill settings and identifiers from another file over the current ones. False, with
    // the reason logged, when the file cannot be read; the settings then stay as they were.
    bool LoadSettingsFile(const std::filesystem::path& file);

    World& world() const { return world_; }
    // Real time now, which loads and test ads count.
    double Now() const;
    // Runs `call` in a later frame, `delaySeconds` of real time from now at the earliest.
    void Post(double delaySeconds, std::function<void()> call);
    size_t pendingCallbacks() const { return queue_.size(); }

private:
    void ReadStartFile(const char* relativePath, bool withAdSettings);

    World& world_;
    AdSettings settings_;
    BuildIdentifiers identifiers_;
    AdCallbackQueue queue_;
    std::array<std::unique_ptr<AdNetwork>, kAdNetworkCount> networks_;
};

}  // namespace spn
