#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace spn {

// GPU copies of engine assets (meshes, textures), made on first use and brought up to date
// when the asset's `version` moves on. Entries watch their asset through a weak pointer:
// an asset that is gone (or a new one at a reused address) never finds a stale copy, and
// Sweep frees the copies of assets that are gone.
template <class AssetT, class GpuT>
class GpuCache {
public:
    // The GPU copy, current with the asset; `upload(gpu, asset)` runs when it is new or stale.
    template <class Upload>
    GpuT& Get(const std::shared_ptr<AssetT>& asset, Upload&& upload) {
        Entry& entry = entries_[asset.get()];
        const bool sameAsset = !entry.owner.expired() && entry.owner.lock() == asset;
        if (!sameAsset) {
            entry = Entry{};
            entry.owner = asset;
            upload(entry.gpu, *asset);
            entry.version = asset->version;
            ++uploads_;
        } else if (entry.version != asset->version) {
            upload(entry.gpu, *asset);
            entry.version = asset->version;
            ++uploads_;
        }
        return entry.gpu;
    }

    void Sweep() {
        std::erase_if(entries_, [](const auto& item) { return item.second.owner.expired(); });
    }
    void Clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    // Uploads so far, first ones and updates alike.
    int64_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<AssetT> owner;
        uint64_t version = 0;
        GpuT gpu;
    };
    std::unordered_map<const AssetT*, Entry> entries_;
    int64_t uploads_ = 0;
};

}  // namespace spn
