/*
 * Checks tuning records that are loaded from JSON files through a one-line registration instead of
 * a hand-written loader. The first tests load files directly through the cache and check defaults
 * and refusals; the last loads a scene, where component fields name such files by path and receive
 * shared pointers to the cached records. Each test has its own World, whose cache root is set to
 * the fixtures in SetUp.
 */
#include "engine/assets/DataAsset.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/Fixtures.hpp"
#include "support/TempFolder.hpp"

namespace spn::data_asset_test {

// A tuning record with defaults the files may leave alone.
struct Tuning : Asset {
    // These initialisers are the defaults the tests expect, so changing one means changing the
    // expected 8 or 35 below.
    float speed = 8.0f;
    float limit = 35.0f;
    glm::vec3 offset{0.0f};
    static void Describe(RecordBuilder<Tuning>& r) {
        r.Field("speed", &Tuning::speed);
        r.Field("limit", &Tuning::limit);
        r.Field("offset", &Tuning::offset);
    }
};

// Holds one reference and a list of references, so a scene load covers both shapes of asset field.
// It asks for no updates because only its fields matter.
struct TunedProbe final : Component {
    std::shared_ptr<Tuning> tuning;
    std::vector<std::shared_ptr<Tuning>> presets;
    bool WantsUpdates() const override { return false; }
};

}  // namespace spn::data_asset_test

using namespace spn;
using namespace spn::data_asset_test;

// Takes the qualified name, yet the refusal for a foreign file calls the type just "Tuning", which
// is also the name a file is checked against.
SPN_REGISTER_DATA_ASSET(spn::data_asset_test::Tuning)

SPN_REGISTER_COMPONENT(spn::data_asset_test::TunedProbe, [](spn::TypeBuilder<TunedProbe>& t) {
    t.Field("tuning", &TunedProbe::tuning);
    t.Field("presets", &TunedProbe::presets);
})

namespace {

class DataAssetTest : public ::testing::Test {
protected:
    World world;
    AssetCache& cache = world.Get<AssetCache>();
    void SetUp() override { cache.SetRoot(test::Fixture("")); }
};

TEST_F(DataAssetTest, AFileSetsTheFieldsItNamesAndTheRestKeepTheirDefaults) {
    auto close = cache.Load<Tuning>("assets/tuning/close.json");
    ASSERT_TRUE(close);
    EXPECT_FLOAT_EQ(close->speed, 4.0f);
    // 35 is the initial value in Tuning, while speed and offset differ from theirs: decoding
    // writes over a default-built record and leaves unnamed fields alone.
    EXPECT_FLOAT_EQ(close->limit, 35.0f);
    EXPECT_EQ(close->offset, glm::vec3(0.0f, 1.5f, -2.0f));
    auto defaults = cache.Load<Tuning>("assets/tuning/defaults.json");
    ASSERT_TRUE(defaults);
    EXPECT_FLOAT_EQ(defaults->speed, 8.0f);
}

TEST_F(DataAssetTest, ABrokenOrForeignFileIsRefusedNamingItsLine) {
    const struct {
        const char* path;
        const char* message;
    } cases[] = {
        {"assets/tuning/missing.json", "assets/tuning/missing.json: no such asset"},
        {"assets/tuning/broken.json", "assets/tuning/broken.json:3: "},
        {"assets/tuning/bad-value.json", "assets/tuning/bad-value.json:4: speed: expects a number"},
        {"assets/tuning/other-type.json",
         "assets/tuning/other-type.json:2: is a \"Palette\" tuning file, not a \"Tuning\" one"},
        {"assets/tuning/stray-key.json", "assets/tuning/stray-key.json:3: unknown key \"speed\""},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(cache.Load<Tuning>(c.path)) << c.path;
        // Contains looks for a part of the log, so the entry for broken.json can stop after the
        // line number and leave the JSON parser's own wording open.
        EXPECT_TRUE(log.Contains(c.message)) << c.path << ": " << (log.Count() ? log.Lines()[0] : "nothing logged");
    }
}

TEST_F(DataAssetTest, SceneFieldsNamingOneFileShareIt) {
    SceneManager& scenes = world.Get<SceneManager>();
    ASSERT_TRUE(scenes.LoadSceneFile(test::Fixture("assets/tuning/scene.json")));
    auto* a = world.FindByPath("A")->GetComponent<TunedProbe>();
    auto* b = world.FindByPath("B")->GetComponent<TunedProbe>();
    auto* c = world.FindByPath("C")->GetComponent<TunedProbe>();
    // Must come before the comparison below, since two null pointers would compare equal and pass
    // as shared.
    ASSERT_TRUE(a->tuning);
    EXPECT_EQ(a->tuning, b->tuning);
    ASSERT_EQ(b->presets.size(), 2u);
    // A pointer comparison between a list element and a single field, so both kinds of field must
    // get their asset from the same cache.
    EXPECT_EQ(b->presets[1], a->tuning);
    EXPECT_FLOAT_EQ(b->presets[0]->speed, 8.0f);
    EXPECT_FALSE(c->tuning);

    // A scene naming a file that is not there is refused where it names it.
    test::TempFolder temp;
    const auto file = temp.path / "missing.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // scene is loaded. The bad path stands on the third line of the text, hence the 3 in the
    // expected message.
    std::ofstream(file) << R"({"objects": [
  {"id": "a", "components": [{"type": "TunedProbe",
    "tuning": "assets/tuning/nothing.json"}]}
]})";
    LogCapture log;
    EXPECT_FALSE(scenes.LoadSceneFile(file));
    EXPECT_TRUE(log.Contains("missing.json:3: TunedProbe.tuning: assets/tuning/nothing.json: no such asset"))
        << (log.Count() ? log.Lines()[0] : "nothing logged");
}

}  // namespace
