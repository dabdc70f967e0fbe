/*
 * Builds one ad source per kind, loads the settings and identifiers they share, and runs their
 * delayed callbacks. Construction creates the sources first and then reads the two start files in
 * turn. After that, Post puts calls in a queue stamped with real time and frame count, and Run
 * drains what is due at the ServiceCallbacks step.
 */
#include "packages/adnetworks/AdNetworks.hpp"

#include <fmt/format.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "packages/adnetworks/BuildSettingsFile.hpp"

namespace spn {

AdNetworks::AdNetworks(World& world) : WorldSystem({FrameStep::ServiceCallbacks}), world_(world) {
    for (size_t i = 0; i < kAdNetworkCount; ++i)
        networks_[i] = std::make_unique<AdNetwork>(*this, static_cast<AdNetworkKind>(i));
    // The order matters: an identifier set in both files ends up with the value from the store
    // file, because a later read replaces an earlier one.
    ReadStartFile(kAdsFile, true);
    ReadStartFile(kStoreFile, false);
}

AdNetworks::~AdNetworks() = default;

void AdNetworks::ReadStartFile(const char* relativePath, bool withAdSettings) {
    const std::optional<std::filesystem::path> file = world_.Get<AssetCache>().Resolve(relativePath);
    if (!file) {
        std::string folders;
        for (const auto& root : world_.Get<AssetCache>().Roots())
            folders += (folders.empty() ? "" : ", ") + root.string();
        LogError(fmt::format(
            "{}: no such build-settings file in the asset folders ({}); {}", relativePath, folders,
            withAdSettings ? "every ad load fills and test ads close after 5 s" : "store addresses are not set"));
        return;
    }
    std::unique_ptr<JsonSource> source = ReadBuildSettings(*file, relativePath);
    // ReadBuildSettings has already logged the reason, so nothing is added here.
    if (!source) return;
    if (withAdSettings) ReadAdSettings(*source, settings_);
    identifiers_.Read(*source);
}

bool AdNetworks::LoadSettingsFile(const std::filesystem::path& file) {
    std::unique_ptr<JsonSource> source = ReadBuildSettings(file, file.string());
    if (!source) return false;
    // Merges over the current values: keys the file leaves out keep theirs. Refused entries are
    // only warned about, and the result is still true.
    ReadAdSettings(*source, settings_);
    identifiers_.Read(*source);
    return true;
}

double AdNetworks::Now() const { return world_.time.unscaledTime; }

void AdNetworks::Post(double delaySeconds, std::function<void()> call) {
    // The delay becomes an absolute time: 0.5 s posted at 12.0 is due at 12.5.
    queue_.Post(Now() + delaySeconds, world_.time.frameCount, std::move(call));
}

void AdNetworks::Run(World& world, FrameStep) { queue_.Run(Now(), world.time.frameCount); }

}  // namespace spn
