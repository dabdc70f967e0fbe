/*
 * Exercises the asset cache through a small JSON-backed asset type registered here with its own
 * loader. A load goes from the cache to that loader, which decodes the record and, for a nested
 * field, leads to another asset that the same cache holds. The tests compare pointers to show
 * sharing, swap the search roots, and read the captured log to check how refusals are worded. The
 * fixture gives each test a new World, so nothing cached in one test reaches the next.
 */
#include "engine/assets/AssetCache.hpp"

#include <gtest/gtest.h>

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/AssetCodec.hpp"
#include "support/Fixtures.hpp"

namespace spn::assets_test {

// A test asset: a titled list of colours, optionally over a base palette.
struct Palette : Asset {
    std::string title;
    std::vector<glm::vec4> colours;
    std::shared_ptr<Palette> base;
    static void Describe(RecordBuilder<Palette>& r) {
        r.Field("title", &Palette::title);
        r.Field("colours", &Palette::colours);
        r.Field("base", &Palette::base);
    }
};

// Has no registered loader on purpose, so that a load of it ends in the "no loader" refusal.
struct Unloadable : Asset {};

}  // namespace spn::assets_test

using namespace spn;
using namespace spn::assets_test;

SPN_REGISTER_ASSET_LOADER(Palette, [](AssetLoad& load) -> std::shared_ptr<Palette> {
    auto palette = std::make_shared<Palette>();
    // Null is how a loader refuses; the half-filled palette is dropped and never reaches the
    // caller.
    if (!DecodeRecord(load.ReadJson(), *palette, load)) return nullptr;
    return palette;
});

namespace {

class AssetCacheTest : public ::testing::Test {
protected:
    World world;
    AssetCache& cache = world.Get<AssetCache>();
    void SetUp() override { cache.SetRoot(test::Fixture("")); }
};

TEST_F(AssetCacheTest, LoadsOnePerPathWithNestedAssets) {
    auto warm = cache.Load<Palette>("scenes/assets/warm.json");
    ASSERT_TRUE(warm);
    EXPECT_EQ(warm->title, "Warm");
    EXPECT_EQ(warm->path, "scenes/assets/warm.json");
    ASSERT_EQ(warm->colours.size(), 2u);
    EXPECT_EQ(warm->colours[0], glm::vec4(1, 0, 0, 1));
    ASSERT_TRUE(warm->base);
    EXPECT_EQ(warm->base->title, "Base");
    // The path is normalised before the lookup, so a spelling with "./" gives the same object, not
    // a second copy.
    EXPECT_EQ(cache.Load<Palette>("scenes/./assets/warm.json"), warm);
    EXPECT_EQ(cache.Load<Palette>("scenes/assets/base.json"), warm->base);
}

TEST_F(AssetCacheTest, LaterRootsAreSearchedToo) {
    // Replaces the fixture root from SetUp; with that root still in place the file would resolve
    // at once and AddRoot would prove nothing.
    cache.SetRoot("/nonexistent");
    EXPECT_FALSE(cache.Resolve("scenes/assets/warm.json"));
    cache.AddRoot(test::Fixture(""));
    EXPECT_TRUE(cache.Load<Palette>("scenes/assets/warm.json"));
}

TEST_F(AssetCacheTest, RefusalsNameTheFileLineAndReason) {
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"scenes/assets/missing.json", "scenes/assets/missing.json: no such asset"},
        {"scenes/assets/bad-colour.json",
         "scenes/assets/bad-colour.json:5: colours: [1]: expects an array of 4 numbers"},
        {"scenes/assets/self.json", "refers to itself"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(cache.Load<Palette>(c.path)) << c.path;
        EXPECT_TRUE(log.Contains(c.message)) << c.path << ": " << (log.Count() ? log.Lines()[0] : "");
        cache.Load<Palette>(c.path);
        EXPECT_EQ(log.Count(c.path), 2u);  // remembered, and reported at each request
    }
    LogCapture log;
    // The file itself loads as a Palette, so only the requested type can be the cause of this
    // refusal.
    EXPECT_FALSE(cache.Load<Unloadable>("scenes/assets/warm.json"));
    EXPECT_TRUE(log.Contains("no loader for assets of type Unloadable"));
}

}  // namespace
