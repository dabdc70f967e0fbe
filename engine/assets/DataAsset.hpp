#pragma once
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {

// A tuning file under assets/: one described record kept as a shared asset, so every field
// that names the file's path holds the same values. The file says which type it is and sets
// the fields it names; the others keep the type's defaults:
//
//     {"type": "CameraValues", "values": {"moveSpeed": 6, "normalZ": -2.5}}
//
// A component field holding one is a std::shared_ptr<T> (scene files give the path), and
// the type registers its loader beside it with SPN_REGISTER_DATA_ASSET(T).
template <class A>
concept DataAssetType = std::is_base_of_v<Asset, A> && DescribedRecord<A> && std::is_default_constructible_v<A>;

// Checks that the file is a `typeName` tuning file and decodes its values into `record`;
// false (the load failed, naming the file's line) when it is not.
bool ReadDataAsset(AssetLoad& load, std::string_view typeName, const RecordInfo& info, void* record);

template <DataAssetType A>
std::shared_ptr<A> LoadDataAsset(AssetLoad& load, std::string_view typeName) {
    auto asset = std::make_shared<A>();
    if (!ReadDataAsset(load, typeName, RecordInfoOf<A>(), asset.get())) return nullptr;
    return asset;
}

}  // namespace spn

// Registers the loader of a tuning-file type, from its .cpp: SPN_REGISTER_DATA_ASSET(spn::game::CameraValues)
#define SPN_REGISTER_DATA_ASSET(Type)                                                 \
    SPN_REGISTER_ASSET_LOADER(Type, [](::spn::AssetLoad& load) -> std::shared_ptr<Type> { \
        return ::spn::LoadDataAsset<Type>(load, ::spn::UnqualifiedName(#Type));         \
    })
