/*
 * Puts the ad networks on a chosen asset folder and checks which settings and identifiers they
 * hold afterwards and what the log says. The build-settings files are read when AdNetworks is
 * first fetched from a World, so each test sets the asset root before that fetch. Log captures are
 * placed before the step whose messages count, since they gather from there on. Settings start
 * from defaults, and a file read later is laid over what is already held.
 */
#include <regex>

#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "support/TempFolder.hpp"
#include "tests/packages/adnetworks/AdTestKit.hpp"

namespace spn {
namespace {

using test::AdsOnFixtures;

TEST(AdSettings, AreReadFromTheBuildSettingsFilesAtStart) {
    LogCapture capture;
    World world;
    // The capture already exists here, so a complaint made while the files are being read would be
    // counted below.
    AdNetworks& ads = AdsOnFixtures(world);
    EXPECT_EQ(capture.Count("error:") + capture.Count("warning:"), 0u);

    const AdSettings& s = ads.settings();
    EXPECT_FLOAT_EQ(s.testAdSeconds, 3.0f);
    EXPECT_FLOAT_EQ(s.Of(AdNetworkKind::Secondary).loadSeconds, 0.5f);
    EXPECT_FALSE(s.Fills(AdNetworkKind::Secondary, AdKind::RewardedVideo));
    EXPECT_TRUE(s.Fills(AdNetworkKind::Secondary, AdKind::Interstitial)) << "what the file leaves out fills";
    EXPECT_FALSE(s.Fills(AdNetworkKind::Third, AdKind::RewardedInterstitial));
    EXPECT_FLOAT_EQ(s.Of(AdNetworkKind::Primary).loadSeconds, 0.0f);

    const BuildIdentifiers& ids = ads.identifiers();
    // Identifiers are kept under their key whichever form the file gives them: VersionCode can be
    // asked for as the number 7 or as the text "7".
    EXPECT_EQ(ids.Get("SecondaryInterstitialId"), "123456789012345_543210987654321");
    EXPECT_EQ(ids.Get("MoreGamesURL"), "https://store.example.com/developer");
    EXPECT_EQ(ids.GetInt("VersionCode"), 7);
    EXPECT_EQ(ids.Get("VersionCode"), "7");
    EXPECT_EQ(ids.Get("Appkey"), "ffffffff") << "the store file is read after the ads file";

    // Asking for an identifier that is not set is no failure: the caller gets an empty string, and
    // the log names both files in which it could have been set.
    EXPECT_EQ(ids.Get("PrimaryBannerId"), "");
    EXPECT_TRUE(capture.Contains(
        "warning: build identifier \"PrimaryBannerId\": not set in config/ads.json or config/store.json"));
    // GetInt on text that is no whole number gives 0, so a caller can tell it from a real 0 only
    // by the warning.
    EXPECT_EQ(ids.GetInt("MoreGamesURL"), 0);
    EXPECT_TRUE(capture.Contains("warning: build identifier \"MoreGamesURL\" is not a whole number"));
}

TEST(AdSettings, MissingOrBrokenFilesAreReportedAndTheDefaultsStand) {
    test::TempFolder empty;
    struct Case {
        std::filesystem::path root;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {empty.path,
         {"error: config/ads.json: no such build-settings file in the asset folders (" + empty.path.string() +
              "); every ad load fills and test ads close after 5 s",
          "error: config/store.json: no such build-settings file in the asset folders (" + empty.path.string() +
              "); store addresses are not set"}},
        {test::Fixture("ads/broken"),
         {"error: config/ads.json:5:", "error: config/store.json: no such build-settings file in the asset folders"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.string());
        LogCapture capture;
        World world;
        world.Get<AssetCache>().SetRoot(c.root);
        AdNetworks& ads = world.Get<AdNetworks>();
        const std::vector<std::string> lines = capture.Lines();
        // The loop below indexes both lists with the same i, so a different count has to stop the
        // test here.
        ASSERT_EQ(lines.size(), c.messages.size());
        // rfind with start 0 can match only at the very beginning, which makes this a prefix test.
        // The expected texts may therefore stop early, as "error: config/ads.json:5:" does before
        // the parser's own wording.
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.messages[i], 0), 0u) << lines[i];
        EXPECT_FLOAT_EQ(ads.settings().testAdSeconds, 5.0f) << "nothing of a broken file is taken";
        EXPECT_TRUE(ads.settings().Fills(AdNetworkKind::Primary, AdKind::Interstitial));

        // The networks work on the defaults.
        ads.primary().Load(AdKind::Interstitial);
        // A load is answered during a step, not inside Load, so the result is asked for one frame
        // later.
        world.Step(0.02f);
        EXPECT_TRUE(ads.primary().IsLoaded(AdKind::Interstitial));
        EXPECT_EQ(ads.identifiers().Get("Appkey"), "");
    }
}

TEST(AdSettings, EntriesThatCannotBeUsedAreNamedWithTheirLine) {
    World world;
    AdNetworks& ads = AdsOnFixtures(world);
    // Placed after the fixtures are read, so that only the messages about the second file are
    // compared.
    LogCapture capture;
    // Unusable entries do not make the load fail: it returns true although seven of them are
    // turned down. A file that is not there returns false, as the end of the test shows.
    ASSERT_TRUE(ads.LoadSettingsFile(test::Fixture("ads/questionable.json")));
    const std::string file = test::Fixture("ads/questionable.json").string();
    const std::vector<std::string> expected = {
        "warning: " + file + ":2: \"testAdSeconds\" cannot be negative (-1)",
        "warning: " + file +
            ":4: \"interstitial\" expects true (loads fill) or false (they fail), got the string \"no\"",
        "warning: " + file + ":4: the primary network serves no rewarded video",
        "warning: " + file + ":5: \"fourth\" is not an ad network (primary, secondary, mediation, third, platform)",
        "warning: " + file + ":6: the mediation network serves no banner",
        "warning: " + file +
            ":6: \"colour\" is not a setting of an ad network (loadSeconds, interstitial, rewardedVideo, "
            "rewardedInterstitial, banner)",
        "warning: " + file + ":9: identifier \"Appkey\" expects a string or a whole number, got true",
    };
    // Both lists are sorted because the order of the messages is not part of the check. A missing,
    // extra or repeated message still makes the lists differ.
    std::vector<std::string> lines = capture.Lines();
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(lines, sorted);

    // What could be used was taken; the rest kept its value.
    EXPECT_FLOAT_EQ(ads.settings().testAdSeconds, 3.0f);
    // Entries are judged one by one: the primary network's loadSeconds is held as 2, while its
    // "no" for interstitials is refused and leaves them filling.
    EXPECT_FLOAT_EQ(ads.settings().Of(AdNetworkKind::Primary).loadSeconds, 2.0f);
    EXPECT_TRUE(ads.settings().Fills(AdNetworkKind::Primary, AdKind::Interstitial));
    EXPECT_FALSE(ads.settings().Fills(AdNetworkKind::Third, AdKind::Interstitial));
    EXPECT_EQ(ads.identifiers().Get("PlatformAdsGameId"), "1234567");
    EXPECT_EQ(ads.identifiers().Get("Appkey"), "ffffffff") << "a value that cannot be used leaves the one before";

    LogCapture missing;
    EXPECT_FALSE(ads.LoadSettingsFile("/no/such/ads.json"));
    EXPECT_TRUE(missing.Contains("error: /no/such/ads.json: no such build-settings file"));
}

// The settings the game ships with: readable without a complaint, every identifier there, each
// of the form its network or store expects (or empty where the build has none yet).
TEST(AdSettings, ShippedIdentifiersHaveTheirForms) {
    LogCapture capture;
    World world;
    world.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
    AdNetworks& ads = world.Get<AdNetworks>();
    EXPECT_EQ(capture.Count(), 0u) << (capture.Count() ? capture.Lines()[0] : "");

    const std::string address = R"(https://[^\s]+)";
    // regex_match has to match the whole value, so the forms need no anchors. A group closed with
    // ? also admits an empty value, and .* admits anything on one line. For example,
    // (.{11}\d{16}/\d{10})? takes either nothing or exactly 38 characters: 11 of any kind, 16
    // digits, a slash and 10 digits.
    const std::pair<const char*, std::string> forms[] = {
        {"PrimaryBannerId", ".*"},
        {"PrimaryInterstitialId", ".*"},
        {"PrimaryPanelBannerId", ".*"},
        {"SecondaryBannerId", R"(\d{15}_\d{15})"},
        {"SecondaryInterstitialId", R"(\d{15}_\d{15})"},
        {"SecondaryRewardedId", R"(\d{15}_\d{15})"},
        {"PlatformAdsGameId", R"(\d{7})"},
        {"propertyID", R"([A-Z]{2}-\d{9}-\d{2})"},
        {"Appkey", R"([0-9a-f]{8})"},
        {"ThirdNetworkSdkKey", R"([A-Za-z0-9_-]{86})"},
        {"MoreGamesURL", address},
        {"AltStoreBannerId", R"((.{11}\d{16}/\d{10})?)"},
        {"AltStoreInterstitialId", R"((.{11}\d{16}/\d{10})?)"},
        {"AltStorePropertyID", R"(([A-Z]{2}-\d{9}-\d{2})?)"},
        {"AppID", ".*"},
        {"InterstitialZoneID", ".*"},
        {"MainStoreAppPagePrefix", address},
        {"AltStoreAppLinkPrefix", address},
        {"PrivacyPolicyURL", "(" + address + ")?"},
        {"MainMenuPrivacyPolicyURL", address},
        {"ApplicationName", "Spannerfield"},
        {"PackageIdentifier", R"([a-z][a-z0-9_]*(\.[a-z][a-z0-9_]*)+)"},
        {"VersionCode", R"(\d+)"},
    };
    for (const auto& [key, form] : forms) {
        SCOPED_TRACE(key);
        // Asked separately because Get returns an empty string for a missing key, which .* and the
        // optional forms would accept.
        EXPECT_TRUE(ads.identifiers().Has(key));
        EXPECT_TRUE(std::regex_match(ads.identifiers().Get(key), std::regex(form))) << ads.identifiers().Get(key);
    }
    // No secret is kept with them.
    for (const auto& [key, value] : ads.identifiers().values()) {
        // A key with "Password" in it passes only if it ends in "PasswordVariable".
        EXPECT_TRUE(key.find("Password") == std::string::npos || key.ends_with("PasswordVariable")) << key;
    }
}

}  // namespace
}  // namespace spn
