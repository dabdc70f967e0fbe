#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/Asset.hpp"

namespace spn {

// The assets of a world, one per path and type, found on a search path of folders (the
// game's assets/ first; tests add their fixtures). Loads may come from a background scene
// load as well as the main thread.
class AssetCache {
public:
    AssetCache();

    // The folders searched in order. The default is "assets" under the working folder.
    void SetRoot(std::filesystem::path root);
    void AddRoot(std::filesystem::path root);
    std::vector<std::filesystem::path> Roots() const;
    // The file a relative path names: the first root holding it; nullopt when none does, and
    // for a path that leaves the roots (absolute, or climbing out with "..").
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;

    // The shared asset, loaded on first use; null (with a logged "path: reason") when there is
    // no such file, no loader for the type, or the loader refused it. Failures are remembered.
    template <class A>
    std::shared_ptr<A> Load(std::string_view relativePath) {
        return std::dynamic_pointer_cast<A>(Load(std::type_index(typeid(A)), relativePath));
    }
    std::shared_ptr<Asset> Load(std::type_index type, std::string_view relativePath);
    // Like Load, but the reason comes back instead of being logged.
    std::shared_ptr<Asset> Load(std::type_index type, std::string_view relativePath, std::string& error);

    // Forgets every asset (live ones stay with their holders) and every failure.
    void Clear();

private:
    static std::string Normalise(std::string_view relativePath);

    mutable std::recursive_mutex mutex_;
    std::vector<std::filesystem::path> roots_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> loaded_;
    std::map<std::pair<std::type_index, std::string>, std::string> failed_;
    std::set<std::pair<std::type_index, std::string>> loading_;
};

}  // namespace spn
