#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Texture.hpp"
#include "support/Fixtures.hpp"

namespace spn {
namespace {

// Hand-made hostile files under fixtures/hostile: each is refused with its reason, and
// nothing of any other file reaches the log.
TEST(HostileAssetTest, EachHostileFileIsRefusedWithItsReason) {
    enum class Kind { Mesh, Texture, Material };
    const struct {
        Kind kind;
        const char* path;
        const char* message;
    } cases[] = {
        {Kind::Mesh, "hostile/nan-vertex.gltf", "vertex 2 is not a finite number"},
        {Kind::Mesh, "hostile/inf-vertex.gltf", "vertex 1 is not a finite number"},
        {Kind::Mesh, "hostile/buffer-climbs-out.gltf", "File not found"},
        {Kind::Mesh, "hostile/buffer-absolute.gltf", "File not found"},
        {Kind::Texture, "hostile/gif-named.png", "not a PNG image"},
        {Kind::Texture, "hostile/huge.png", "20000 x 20000 pixels is past the budget of 16777216 pixels"},
        {Kind::Mesh, "../../../../../../etc/hostname", "an asset path stays inside the asset folder"},
        {Kind::Texture, "/etc/hostname", "an asset path stays inside the asset folder"},
        {Kind::Material, "hostile/secret.txt", "hostile/secret.txt:1: "},
    };
    World world;
    AssetCache& cache = world.Get<AssetCache>();
    cache.SetRoot(test::Fixture(""));
    for (const auto& c : cases) {
        LogCapture log;
        const bool loaded = c.kind == Kind::Mesh      ? cache.Load<Mesh>(c.path) != nullptr
                            : c.kind == Kind::Texture ? cache.Load<Texture>(c.path) != nullptr
                                                      : cache.Load<Material>(c.path) != nullptr;
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_TRUE(log.Contains(c.message)) << c.path << ": " << (log.Count() ? log.Lines()[0] : "nothing");
        EXPECT_FALSE(log.Contains("SECRET")) << c.path << ": " << log.Lines()[0];
    }
}

}  // namespace
}  // namespace spn
