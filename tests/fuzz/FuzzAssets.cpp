// The asset loaders: the first byte picks the kind, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "RunningScene.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/timeline/TimelineAsset.hpp"

namespace {

// Hides the asset type behind one plain signature, so loaders of different types fit in a single
// table.
template <class T>
bool Load(spn::AssetCache& cache, const char* path) {
    // The message is dropped, since a refused file is a normal outcome here.
    std::string error;
    return cache.Load(typeid(T), path, error) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static spn::fuzz::RunningScene running;
    // Without a first byte there is no kind to pick, and size - 1 below would wrap round.
    if (size == 0) return 0;
    struct Kind {
        const char* file;
        bool (*load)(spn::AssetCache&, const char*);
    };
    // The order decides which loader a stored input reaches, so moving entries changes what
    // existing inputs test.
    static const Kind kinds[] = {
        {"input.gltf", &Load<spn::Mesh>},
        {"input.glb", &Load<spn::Mesh>},
        {"input.png", &Load<spn::Texture>},
        {"input.wav", &Load<spn::AudioClip>},
        {"input.json", &Load<spn::Material>},
        {"input.json", &Load<spn::AnimationClip>},
        {"input.json", &Load<spn::AnimatorController>},
        {"input.json", &Load<spn::TimelineAsset>},
        {"input.json", &Load<spn::Prefab>},
    };
    // With nine kinds, a first byte of 13 picks entry 4, the material.
    const Kind& kind = kinds[data[0] % std::size(kinds)];
    const std::filesystem::path file = running.Scratch(kind.file);
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    // A cache of its own over the scratch folder, so no failure is remembered between inputs.
    spn::AssetCache cache;
    cache.SetRoot(file.parent_path());
    kind.load(cache, kind.file);
    // Accepted or refused, an asset must leave the running scene alone.
    running.ExpectUntouched();
    return 0;
}
