/*
 * Reads and writes shared asset pointers as path strings, leaving the loading to the LoadContext.
 */
#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/assets/Asset.hpp"
#include "engine/reflect/FieldCodec.hpp"

namespace spn {

// Assets in scene files: the path relative to the asset folder, or null for none.
template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldCodec<std::shared_ptr<A>> {
    static void Read(const Json& j, std::shared_ptr<A>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) ThrowExpected(j, "an asset path");
        std::shared_ptr<Asset> loaded = ctx.LoadAsset(std::type_index(typeid(A)), j.str());
        // The cast yields null for an asset of another class, which is an error. If the loader
        // itself returns null, the field simply becomes empty and nothing is thrown.
        out = std::dynamic_pointer_cast<A>(loaded);
        if (loaded && !out) throw LoadError("asset \"" + j.get<std::string>() + "\" is of another type", &j);
    }
    static JsonValue Write(const std::shared_ptr<A>& asset) { return asset ? JsonValue(asset->path) : JsonValue(); }
};

}  // namespace spn
