/*
 * Loads assets on demand and remembers both results and failures, keyed by type and normalised
 * path. Load checks the remembered entries, then the loader, the cycle guard and the path, and
 * only then runs the loader. Nested requests come back into Load on the same thread, which is why
 * the mutex is recursive. Clear is what lets a failed path be tried again.
 */
#include "engine/assets/AssetCache.hpp"

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/TypeName.hpp"

namespace spn {

AssetCache::AssetCache() : roots_{std::filesystem::path("assets")} {}

void AssetCache::SetRoot(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    // Replaces the whole search path but keeps what is remembered: a path that failed under the
    // old folders still fails until Clear.
    roots_ = {std::move(root)};
}

void AssetCache::AddRoot(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    roots_.push_back(std::move(root));
}

std::vector<std::filesystem::path> AssetCache::Roots() const {
    std::lock_guard lock(mutex_);
    return roots_;
}

namespace {

// Files name assets inside the asset folders only, never any other file of the machine.
bool LeavesTheRoots(const std::string& normalised) {
    // Expects normalised text, where climbing shows only at the front: "a/../../b" has become
    // "../b" and is refused, while "a/../b" has become "b" and passes.
    return std::filesystem::path(normalised).is_absolute() || normalised == ".." || normalised.starts_with("../");
}

}  // namespace

std::string AssetCache::Normalise(std::string_view relativePath) {
    return std::filesystem::path(relativePath).lexically_normal().generic_string();
}

std::optional<std::filesystem::path> AssetCache::Resolve(std::string_view relativePath) const {
    if (LeavesTheRoots(Normalise(relativePath))) return std::nullopt;
    const std::filesystem::path relative(relativePath);
    std::error_code ec;
    for (const auto& root : Roots()) {
        std::filesystem::path candidate = root / relative;
        // With ec, a disk error counts as not found and the next root is tried instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::shared_ptr<Asset> AssetCache::Load(std::type_index type, std::string_view relativePath) {
    std::string error;
    auto asset = Load(type, relativePath, error);
    // A remembered failure is logged again on each request.
    if (!asset) LogError(error);
    return asset;
}

std::shared_ptr<Asset> AssetCache::Load(std::type_index type, std::string_view relativePath, std::string& error) {
    // Held through the loader, which may come back here for nested assets on this thread.
    std::lock_guard lock(mutex_);
    const auto key = std::make_pair(type, Normalise(relativePath));
    // Looked up before failed_, so an asset that loaded despite a refused request for itself is
    // still found.
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    if (auto it = failed_.find(key); it != failed_.end()) {
        error = it->second;
        return nullptr;
    }
    const AssetLoaders::Entry* loader = AssetLoaders::Get().Find(type);
    auto fail = [&](std::string reason) -> std::shared_ptr<Asset> {
        error = reason;
        failed_[key] = std::move(reason);
        return nullptr;
    };
    if (!loader) return fail(key.second + ": no loader for assets of type " + DemangledName(type.name()));
    // If A's loader asks for B and B's asks for A, A is still in loading_ here and the inner
    // request fails instead of recursing forever. The type is part of the key, so one path under
    // two types is no cycle.
    if (loading_.contains(key)) return fail(key.second + ": refers to itself");
    if (LeavesTheRoots(key.second))
        return fail(key.second + ": an asset path stays inside the asset folder (no absolute path, no \"..\")");
    const auto file = Resolve(key.second);
    // Assets made in code ("builtin:cube") have no file; their loader knows them by the path.
    if (!file && !key.second.starts_with("builtin:")) return fail(key.second + ": no such asset");

    loading_.insert(key);
    AssetLoad load(*this, key.second, file.value_or(std::filesystem::path()));
    std::shared_ptr<Asset> asset;
    try {
        asset = loader->load(load);
    } catch (const std::exception& e) {
        load.Fail(e.what());
    }
    // Runs after a throw too; a key left behind would make a reload after Clear look like a
    // self-reference.
    loading_.erase(key);
    // A loader that called Fail gets nothing stored, even if it returned an asset.
    if (load.failed() || !asset) return fail(load.failed() ? load.error() : key.second + ": the loader made nothing");
    asset->path = key.second;
    loaded_[key] = asset;
    return asset;
}

void AssetCache::Clear() {
    std::lock_guard lock(mutex_);
    // loading_ is left alone, as it belongs to loads still under way.
    loaded_.clear();
    failed_.clear();
}

}  // namespace spn
