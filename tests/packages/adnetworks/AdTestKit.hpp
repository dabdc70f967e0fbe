#pragma once
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "support/Fixtures.hpp"

// A world whose asset folder holds the ads fixtures, and a recorder of what the networks say.
namespace spn::test {

// Every event of every network, as "frame: network kind event", in the order heard.
// With a kind given, only the events of that kind and the networks' starts.
class AdEventLog {
public:
    explicit AdEventLog(World& world, std::optional<AdKind> only = std::nullopt) : world_(world) {
        AdNetworks& ads = world.Get<AdNetworks>();
        for (size_t i = 0; i < kAdNetworkCount; ++i)
            ads.Network(static_cast<AdNetworkKind>(i)).AddListener([this, only](const AdEvent& e) {
                if (only && e.kind != *only && e.type != AdEventType::Initialized) return;
                events.push_back(e);
                lines.push_back(fmt::format("{}: {} {} {}", world_.time.frameCount, KeyOf(e.network), KeyOf(e.kind),
                                            Describe(e.type)));
            });
    }

    std::vector<std::string> TakeLines() { return std::exchange(lines, {}); }

    std::vector<AdEvent> events;
    std::vector<std::string> lines;

private:
    World& world_;
};

inline AdNetworks& AdsOnFixtures(World& world, std::string_view folder = "ads") {
    world.Get<AssetCache>().SetRoot(Fixture(folder));
    return world.Get<AdNetworks>();
}

// Steps frames of 0.02 s until `seconds` of real time have passed since the world began.
inline void StepUntil(World& world, double seconds) {
    while (world.time.unscaledTime + 1e-6 < seconds) world.Step(0.02f);
}

}  // namespace spn::test
