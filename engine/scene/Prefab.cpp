/*
 * Loads prefab files into checked documents and builds live copies from them. The path overload
 * gets the Prefab from the world's AssetCache and hands it to the other one, which runs
 * BuildDocument with activation suspended; the loader registered at the end makes a Prefab from a
 * JSON source.
 */
#include "engine/scene/Prefab.hpp"

#include "engine/assets/AssetCache.hpp"
#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace spn {

GameObject* InstantiatePrefab(World& world, const Prefab& prefab, Transform* parent) {
    std::vector<std::string> errors;
    world.SuspendActivation();
    const auto made = BuildDocument(world, *prefab.document, parent, errors);
    // Object 0 is the prefab's root. Its keep flag is applied only when the copy is a root itself,
    // and before activation resumes.
    if (!made.empty() && !parent && !prefab.document->keptOnLoad.empty() && prefab.document->keptOnLoad.front() == 0)
        world.DontDestroyOnLoad(*made.front());
    world.ResumeActivation();
    for (const std::string& e : errors) LogError(e);
    return made.empty() ? nullptr : made.front();
}

GameObject* InstantiatePrefab(World& world, std::string_view path, Transform* parent) {
    auto prefab = world.Get<AssetCache>().Load<Prefab>(path);
    return prefab ? InstantiatePrefab(world, *prefab, parent) : nullptr;
}

}  // namespace spn

SPN_REGISTER_ASSET_LOADER(spn::Prefab, [](spn::AssetLoad& load) -> std::shared_ptr<spn::Prefab> {
    auto source = load.TakeJsonSource();
    if (!source) return nullptr;
    std::vector<std::string> errors;
    auto document = spn::LoadPrefabDocument(std::move(source), load.cache(), errors);
    if (!document) {
        // The messages already name the prefab's file and lines.
        std::string all;
        // Two messages a and b become "a; b".
        for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
        load.FailWith(all);
        return nullptr;
    }
    auto prefab = std::make_shared<spn::Prefab>();
    prefab->document = std::move(document);
    return prefab;
});
