/*
 * Loads damaged, oversized or out-of-range asset files and checks that each is refused with a
 * precise message instead of being half loaded. The first test runs ready-made fixture files
 * through the mesh, texture and material loaders; the second writes small JSON files into a
 * temporary folder and runs them through the material, clip and controller loaders. Both walk a
 * table of cases, with a new log capture for each case so that a message cannot come from an
 * earlier one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"
#include "support/Fixtures.hpp"
#include "support/TempFolder.hpp"

namespace spn {
namespace {

// Hand-made hostile files under fixtures/hostile: each is refused with its reason, and
// nothing of any other file reaches the log.
TEST(HostileAssetTest, EachHostileFileIsRefusedWithItsReason) {
    // The asset type is a template argument of Load, so a table cannot hold it directly; the loop
    // turns this value into the matching call.
    enum class Kind { Mesh, Texture, Material };
    // Each message is the part of the log that proves the right check fired. For huge.png, 20000 x
    // 20000 is 400000000 pixels against a budget of 16777216, so the size alone refuses it. The
    // two paths that leave the root must be refused for where they point, which reads differently
    // from a missing file.
    const struct {
        Kind kind;
        const char* path;
        const char* message;
    } cases[] = {
        {Kind::Mesh, "hostile/nan-vertex.gltf", "vertex 2 is not a finite number"},
        {Kind::Mesh, "hostile/inf-vertex.gltf", "vertex 1 is not a finite number"},
        {Kind::Mesh, "hostile/accessor-wraps.gltf", "accessor 0 reads past the end of its buffer"},
        {Kind::Mesh, "hostile/buffer-climbs-out.gltf", "File not found"},
        {Kind::Mesh, "hostile/buffer-absolute.gltf", "File not found"},
        {Kind::Texture, "hostile/gif-named.png", "not a PNG image"},
        {Kind::Texture, "hostile/huge.png", "20000 x 20000 pixels is past the budget of 16777216 pixels"},
        {Kind::Texture, "hostile/empty-idat.png", "its first image data chunk is empty"},
        {Kind::Texture, "hostile/chunk-past-end.png", "the chunk at byte 60 runs past the end of the file"},
        {Kind::Mesh, "../../../../../../etc/hostname", "an asset path stays inside the asset folder"},
        {Kind::Texture, "/etc/hostname", "an asset path stays inside the asset folder"},
        {Kind::Material, "hostile/secret.txt", "hostile/secret.txt:1: "},
    };
    World world;
    AssetCache& cache = world.Get<AssetCache>();
    cache.SetRoot(test::Fixture(""));
    for (const auto& c : cases) {
        LogCapture log;
        // The three loads return different pointer types, so each is reduced to a bool before the
        // conditional can join them.
        const bool loaded = c.kind == Kind::Mesh      ? cache.Load<Mesh>(c.path) != nullptr
                            : c.kind == Kind::Texture ? cache.Load<Texture>(c.path) != nullptr
                                                      : cache.Load<Material>(c.path) != nullptr;
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_TRUE(log.Contains(c.message)) << c.path << ": " << (log.Count() ? log.Lines()[0] : "nothing");
        EXPECT_FALSE(log.Contains("SECRET")) << c.path << ": " << log.Lines()[0];
    }
}

// Numbers a file gives that do not fit where they go are refused with their range and place,
// never cast: a float past 3.4e38 would load as infinity, a whole number past int would wrap.
TEST(HostileAssetTest, NumbersThatDoNotFitAreRefusedWithTheirRange) {
    enum class Kind { Material, Clip, Controller };
    // The values are chosen so that a plain cast would go unnoticed. 4294967296 is 2^32, which cut
    // to 32 bits becomes 0, a valid renderMode. In the quaternion case each 1e30 fits a float, but
    // its square, 1e60, does not, so the length has to be checked as well as the parts. Cases that
    // begin with "asset.json:2" have their bad value on the second line of the text.
    const struct {
        Kind kind;
        const char* json;
        const char* message;
    } cases[] = {
        {Kind::Material, R"({"renderMode": 4294967296})",
         "asset.json:1: \"renderMode\": expects a whole number from 0 to 3, got the number 4294967296"},
        {Kind::Material, R"({"cutoff": 1e39})", "\"cutoff\": expects a number that fits a float (up to 3.4e38)"},
        {Kind::Material, R"({"floats": {"gloss": -1e300}})", "\"floats\": expects a number that fits a float"},
        {Kind::Material, R"({"color": [1, 1e39, 0]})", "\"color\": expects a number that fits a float"},
        {Kind::Material, R"({"textureScale": [1, 1e39]})", "\"textureScale\": expects a number that fits a float"},
        {Kind::Clip, R"({"curves": [{"path": "A", "property": "localRotation",
                         "keys": [{"time": 0, "value": [0, 0, 0, 1e39]}]}]})",
         "asset.json:2: curves[0].keys[0].value[3]: expects a number that fits a float"},
        {Kind::Clip, R"({"curves": [{"path": "A", "property": "localRotation",
                         "keys": [{"time": 0, "value": [1e30, 1e30, 1e30, 1e30]}]}]})",
         "curves[0].keys[0].value: a rotation quaternion this long cannot be normalised"},
        {Kind::Clip, R"({"length": 1e300})", "length: expects a number that fits a float"},
        {Kind::Clip, R"({"events": [{"time": 0, "function": "F", "argument": 4294967296}]})",
         "events[0].argument: expects a whole number from -2147483648 to 2147483647, got the number 4294967296"},
        {Kind::Controller, R"({"parameters": [{"name": "N", "type": "Int", "default": -4294967296}],
                               "layers": [{"states": [{"name": "Idle"}]}]})",
         "parameters[0].default: expects a whole number from -2147483648 to 2147483647, got the number -4294967296"},
    };
    // Declared before the World, so it is destroyed after it and the folder outlives the cache
    // that reads from it.
    test::TempFolder folder;
    World world;
    AssetCache& cache = world.Get<AssetCache>();
    cache.SetRoot(folder.path);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A folder each: the cache remembers a refused path.
        const std::string dir = "case" + std::to_string(n++);
        // An ofstream does not create folders, so this has to come before the file is written.
        std::filesystem::create_directories(folder.path / dir);
        // The unnamed stream is flushed and closed at the end of the statement, before the load
        // below opens the file.
        std::ofstream(folder.path / dir / "asset.json") << c.json;
        // Relative to the cache root, which is the temporary folder; a full path would be refused
        // for being outside the asset folder.
        const std::string path = dir + "/asset.json";
        LogCapture log;
        const bool loaded = c.kind == Kind::Material ? cache.Load<Material>(path) != nullptr
                            : c.kind == Kind::Clip   ? cache.Load<AnimationClip>(path) != nullptr
                                                     : cache.Load<AnimatorController>(path) != nullptr;
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(log.Contains(c.message)) << (log.Count() ? log.Lines().back() : "nothing logged");
    }
}

}  // namespace
}  // namespace spn
