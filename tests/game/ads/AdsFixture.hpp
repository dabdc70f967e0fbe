#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/store/SettingsStore.hpp"
#include "packages/adnetworks/AdNetworks.hpp"

// A world on the game's own build settings (assets/config), whose ad loads come in the next
// frame, and a way to have exactly some networks' ads ready.
namespace spn::game::test {

using Ready = std::pair<AdNetworkKind, AdKind>;

class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        ads = &world.Get<AdNetworks>();
        for (size_t i = 0; i < kAdNetworkCount; ++i) ads->settings().networks[i].loadSeconds = 0.0f;
    }

    AdNetwork& Net(AdNetworkKind kind) { return ads->Network(kind); }

    // Exactly these ads end up loaded (those that networks load by themselves included).
    void MakeReady(const std::vector<Ready>& ready) {
        for (size_t n = 0; n < kAdNetworkCount; ++n)
            for (size_t k = 0; k < kAdKindCount; ++k) {
                const auto network = static_cast<AdNetworkKind>(n);
                const auto kind = static_cast<AdKind>(k);
                if (!Net(network).Offers(kind)) continue;
                bool wanted = false;
                for (const Ready& r : ready) wanted = wanted || (r.first == network && r.second == kind);
                ads->settings().SetFills(network, kind, wanted);
            }
        for (const auto& [network, kind] : ready) {
            Net(network).Initialize("key");
            Net(network).Load(kind, "unit");
        }
        world.Step(0.02f);
        for (const auto& [network, kind] : ready) ASSERT_TRUE(Net(network).IsLoaded(kind));
    }

    // The full-screen ads up now, as (network, kind).
    std::vector<Ready> Showing() {
        std::vector<Ready> out;
        for (size_t n = 0; n < kAdNetworkCount; ++n)
            for (size_t k = 0; k < kAdKindCount; ++k)
                if (IsFullScreen(static_cast<AdKind>(k)) &&
                    Net(static_cast<AdNetworkKind>(n)).IsShowing(static_cast<AdKind>(k)))
                    out.emplace_back(static_cast<AdNetworkKind>(n), static_cast<AdKind>(k));
        return out;
    }

    int Pref(std::string_view key) { return world.prefs().GetInt(key); }
    void SetPref(std::string_view key, int value) { world.prefs().SetInt(key, value); }

    World world;
    AdNetworks* ads = nullptr;
};

}  // namespace spn::game::test
