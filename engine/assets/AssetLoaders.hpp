#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/assets/Asset.hpp"
#include "engine/reflect/TypeName.hpp"

namespace spn {

class AssetLoad;

// How each asset type is made from its file. Loaders register from static initialisers
// (SPN_REGISTER_ASSET_LOADER) and are only read afterwards.
class AssetLoaders {
public:
    using Loader = std::function<std::shared_ptr<Asset>(AssetLoad&)>;
    struct Entry {
        std::string typeName;
        Loader load;
    };

    static AssetLoaders& Get();
    bool Add(std::type_index type, std::string typeName, Loader loader);
    const Entry* Find(std::type_index type) const;

private:
    std::unordered_map<std::type_index, Entry> loaders_;
};

template <class A, class F>
bool RegisterAssetLoader(std::string_view qualifiedName, F loader) {
    static_assert(std::is_base_of_v<Asset, A>, "assets derive from spn::Asset");
    return AssetLoaders::Get().Add(typeid(A), UnqualifiedName(qualifiedName),
                                   [loader](AssetLoad& load) -> std::shared_ptr<Asset> { return loader(load); });
}

}  // namespace spn

#define SPN_ASSET_CONCAT_(a, b) a##b
#define SPN_ASSET_CONCAT(a, b) SPN_ASSET_CONCAT_(a, b)

// Registers the loader of an asset type, from the asset's .cpp:
//     SPN_REGISTER_ASSET_LOADER(Clip, [](spn::AssetLoad& load) -> std::shared_ptr<Clip> { ... });
#define SPN_REGISTER_ASSET_LOADER(Type, ...)                                                                       \
    namespace {                                                                                                    \
    [[maybe_unused]] const bool SPN_ASSET_CONCAT(spnAssetLoader_,                                                  \
                                                 __LINE__) = ::spn::RegisterAssetLoader<Type>(#Type, __VA_ARGS__); \
    }
