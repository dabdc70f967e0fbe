/*
 * Keeps the process-wide table from asset type to loader that the cache consults.
 */
#include "engine/assets/AssetLoaders.hpp"

#include "engine/log/Log.hpp"

namespace spn {

AssetLoaders& AssetLoaders::Get() {
    // Created on the first call, so static initialisers in any .cpp can already use it.
    static AssetLoaders loaders;
    return loaders;
}

bool AssetLoaders::Add(std::type_index type, std::string typeName, Loader loader) {
    if (loaders_.contains(type)) {
        LogError("asset type \"" + typeName + "\" has two loaders; the first one stays");
        return false;
    }
    loaders_.emplace(type, Entry{std::move(typeName), std::move(loader)});
    return true;
}

const AssetLoaders::Entry* AssetLoaders::Find(std::type_index type) const {
    auto it = loaders_.find(type);
    return it == loaders_.end() ? nullptr : &it->second;
}

}  // namespace spn
