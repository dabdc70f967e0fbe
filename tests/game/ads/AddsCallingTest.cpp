/*
 * Checks which ad source answers a full-screen request, and what the store-page and banner calls
 * do, under the switches kept in the settings. A test writes switches, has the fixture load an
 * exact set of ads, calls the facade with the world, then reads the result back from the networks,
 * the settings, the log or the recorded platform. Results depend on the settings and loads left by
 * earlier steps, so the order of the calls inside a test matters.
 */
#include "game/ads/AddsCalling.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/log/Log.hpp"
#include "game/core/SettingsKeys.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"
#include "tests/game/ads/AdsFixture.hpp"

namespace spn::game::test {
namespace {

using N = AdNetworkKind;
using K = AdKind;

constexpr const char* kNothingReady = "Unable to show ad. The ad placement zone rewardedVideo is not ready.";

enum class Request { Interstitial, Rewarded };

struct ChainCase {
    const char* name;
    Request request;
    // A 1 here overrules the other two: with both at 0 the primary interstitial still shows, and
    // with both at 1 a loaded secondary one does not.
    int altStore;  // "CorvelAds"
    // Interstitial requests in the main store need exactly 1. A 0 shows nothing and is turned into
    // 1 for the next request, a 2 shows nothing and stays 2; rewarded requests are served at 0 as
    // well.
    int armed;     // "Show_Ads"
    // With 0 a main-store request ends after the secondary network; 1 lets it go on to the
    // primary, the mediation, the third network and the platform service, in that order.
    int fallback;  // "POP"
    std::vector<Ready> ready;
    std::vector<Ready> shown;
    // Differs from `armed` in the row UnarmedOnlyArms alone, where 0 becomes 1.
    int armedAfter;
    std::vector<Ready> reloading;  // loads the request starts
};

// The switches and the order of the ad sources; each case has exactly these ads ready.
const ChainCase kChainCases[] = {
    {"SecondaryFirst",
     Request::Interstitial,
     0,
     1,
     1,
     {{N::Secondary, K::Interstitial}, {N::Primary, K::Interstitial}},
     {{N::Secondary, K::Interstitial}},
     1,
     {{N::Secondary, K::Interstitial}}},
    {"UnarmedOnlyArms", Request::Interstitial, 0, 0, 1, {{N::Secondary, K::Interstitial}}, {}, 1, {}},
    {"SwitchNeitherZeroNorOne", Request::Interstitial, 0, 2, 1, {{N::Secondary, K::Interstitial}}, {}, 2, {}},
    {"WithoutPopTheSecondaryAlone",
     Request::Interstitial,
     0,
     1,
     0,
     {{N::Primary, K::Interstitial}, {N::Third, K::Interstitial}},
     {},
     1,
     {}},
    {"PrimaryNext",
     Request::Interstitial,
     0,
     1,
     1,
     {{N::Primary, K::Interstitial}, {N::Mediation, K::RewardedVideo}},
     {{N::Primary, K::Interstitial}},
     1,
     {{N::Primary, K::Interstitial}, {N::Secondary, K::Interstitial}}},
    {"MediationRewardedVideo",
     Request::Interstitial,
     0,
     1,
     1,
     {{N::Mediation, K::RewardedVideo}, {N::Mediation, K::Interstitial}},
     {{N::Mediation, K::RewardedVideo}},
     1,
     {{N::Secondary, K::Interstitial}}},
    {"MediationInterstitial",
     Request::Interstitial,
     0,
     1,
     1,
     {{N::Mediation, K::Interstitial}, {N::Third, K::RewardedInterstitial}},
     {{N::Mediation, K::Interstitial}},
     1,
     {}},
    {"ThirdRewardedInterstitial",
     Request::Interstitial,
     0,
     1,
     1,
     {{N::Third, K::RewardedInterstitial}, {N::Third, K::Interstitial}},
     {{N::Third, K::RewardedInterstitial}},
     1,
     {{N::Third, K::RewardedInterstitial}}},
    {"ThirdInterstitial",
     Request::Interstitial,
     0,
     1,
     1,
     {{N::Third, K::Interstitial}, {N::PlatformService, K::RewardedVideo}},
     {{N::Third, K::Interstitial}},
     1,
     {}},
    {"PlatformService",
     Request::Interstitial,
     0,
     1,
     1,
     {{N::PlatformService, K::RewardedVideo}},
     {{N::PlatformService, K::RewardedVideo}},
     1,
     {}},
    {"AltStorePrimaryWhateverTheSwitches",
     Request::Interstitial,
     1,
     0,
     0,
     {{N::Secondary, K::Interstitial}, {N::Primary, K::Interstitial}},
     {{N::Primary, K::Interstitial}},
     0,
     {{N::Primary, K::Interstitial}}},
    {"AltStoreWithoutAPrimaryAd", Request::Interstitial, 1, 1, 1, {{N::Secondary, K::Interstitial}}, {}, 1, {}},

    {"RewardedFromTheSecondary",
     Request::Rewarded,
     0,
     1,
     0,
     {{N::Secondary, K::RewardedVideo}, {N::Secondary, K::Interstitial}},
     {{N::Secondary, K::RewardedVideo}},
     1,
     {{N::Secondary, K::RewardedVideo}}},
    {"RewardedIgnoresTheInterstitialSwitch",
     Request::Rewarded,
     0,
     0,
     0,
     {{N::Secondary, K::RewardedVideo}},
     {{N::Secondary, K::RewardedVideo}},
     0,
     {}},
    {"RewardedWithoutPopNothingElse", Request::Rewarded, 0, 1, 0, {{N::Primary, K::Interstitial}}, {}, 1, {}},
    {"RewardedThenThePrimary",
     Request::Rewarded,
     0,
     1,
     1,
     {{N::Primary, K::Interstitial}},
     {{N::Primary, K::Interstitial}},
     1,
     {{N::Primary, K::Interstitial}, {N::Secondary, K::RewardedVideo}}},
    {"RewardedDownToTheThirdNetwork",
     Request::Rewarded,
     0,
     1,
     1,
     {{N::Third, K::Interstitial}},
     {{N::Third, K::Interstitial}},
     1,
     {{N::Secondary, K::RewardedVideo}}},
    {"RewardedInTheAltStoreIsAnInterstitial",
     Request::Rewarded,
     1,
     1,
     1,
     {{N::Secondary, K::RewardedVideo}, {N::Primary, K::Interstitial}},
     {{N::Primary, K::Interstitial}},
     1,
     {}},
};

// GoogleTest builds a new fixture for each row, so the settings, loads and shown ads of one row
// can't reach the next.
class AdChain : public AdsFixture, public ::testing::WithParamInterface<ChainCase> {};

// PrimaryNext, for instance, has the switches 0, 1, 1 with a primary interstitial and a mediation
// video loaded. The secondary has nothing, so the primary's ad shows, the armed switch stays 1,
// and new loads are under way at both the primary and the secondary.
TEST_P(AdChain, TheFirstSourceTheSwitchesAllowServes) {
    const ChainCase& c = GetParam();
    SetPref(keys::kAltStore, c.altStore);
    SetPref(keys::kShowAds, c.armed);
    SetPref(keys::kFallbackAds, c.fallback);
    MakeReady(c.ready);
    // Made after MakeReady, so that it hears the request alone.
    LogCapture log;
    if (c.request == Request::Interstitial)
        AddsCalling::Show_Ads(world);
    else
        AddsCalling::Show_Rewarded_Ads(world);
    EXPECT_EQ(Showing(), c.shown);
    EXPECT_EQ(Pref(keys::kShowAds), c.armedAfter);
    EXPECT_EQ(Pref(keys::kFallbackAds), c.fallback) << "only the platform service sets it, from 1 to 1 here";
    // No frame may pass between the request and this check: the fixture sets the load times to
    // zero, so one step would finish the loads and IsLoading would be false.
    for (const auto& [network, kind] : c.reloading) {
        EXPECT_TRUE(Net(network).IsLoading(kind)) << Describe(network);
    }
    if (c.shown.empty()) {
        EXPECT_FALSE(Net(N::Secondary).IsLoading(K::Interstitial)) << "nothing shown, nothing reloaded";
    }
    EXPECT_FALSE(log.Contains(kNothingReady));
}

// The names become parts of test names, which GoogleTest wants unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, AdChain, ::testing::ValuesIn(kChainCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

using AdsCallingTest = AdsFixture;

TEST_F(AdsCallingTest, WithNothingReadyAnywhereTheInHouseFullScreenPromotionShows) {
    SetPref(keys::kShowAds, 1);
    SetPref(keys::kFallbackAds, 1);
    // An empty list switches off the fill of every ad a network offers, so loads started by the
    // request itself can't come in either.
    MakeReady({});
    // The packaged promotion as the menu copies it: its screen, frame and the panel that shows.
    GameObject& big = world.CreateObject("Big(Clone)");
    GameObject& screen = world.CreateObject("Screen", &big.transform());
    GameObject& frame = world.CreateObject("Frame", &screen.transform());
    GameObject& promo = world.CreateObject("Promo", &frame.transform());
    promo.SetActive(false);
    LogCapture log;
    AddsCalling::Show_Ads(world);
    EXPECT_TRUE(Showing().empty());
    EXPECT_TRUE(log.Contains(kNothingReady));
    EXPECT_TRUE(promo.activeSelf());
    // The mediation interstitial is asked for again two seconds on.
    Net(N::Mediation).Initialize("key");
    ads->settings().SetFills(N::Mediation, K::Interstitial, true);
    world.Step(0.02f);
    EXPECT_FALSE(Net(N::Mediation).IsLoading(K::Interstitial));
    // Together with the step above this makes 101 frames of 0.02 s, or 2.02 s: the two-second wait
    // and one frame more for the load.
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_TRUE(Net(N::Mediation).IsLoaded(K::Interstitial));
}

// Only the platform service has an ad, so the rewarded request has to pass the other sources to
// reach it. That needs POP at 1, since at 0 the request would end at the secondary.
TEST_F(AdsCallingTest, APlatformServiceAdSetsBothSwitches) {
    SetPref(keys::kShowAds, 1);
    SetPref(keys::kFallbackAds, 1);
    MakeReady({{N::PlatformService, K::RewardedVideo}});
    SetPref(keys::kFallbackAds, 1);
    AddsCalling::Show_Rewarded_Ads(world);
    EXPECT_EQ(Showing(), (std::vector<Ready>{{N::PlatformService, K::RewardedVideo}}));
    EXPECT_EQ(Pref(keys::kFallbackAds), 1);
    EXPECT_EQ(Pref(keys::kShowAds), 1);
}

// No switch is written beforehand, so the first request finds nothing stored and acts as it does
// for 0. It does not use up the loaded ad, which then serves the second request.
TEST_F(AdsCallingTest, FirstRequestOfAFreshInstallOnlyArmsTheSecondIsServed) {
    MakeReady({{N::Secondary, K::Interstitial}});
    AddsCalling::Show_Ads(world);
    EXPECT_TRUE(Showing().empty());
    EXPECT_EQ(Pref(keys::kShowAds), 1);
    AddsCalling::Show_Ads(world);
    EXPECT_EQ(Showing(), (std::vector<Ready>{{N::Secondary, K::Interstitial}}));
}

struct PageCase {
    const char* name;
    int altStore;
    // In the main store More_Games acts on 0 and 1; with 2 it opens nothing, while the rating page
    // still opens.
    int family;
    std::vector<std::string> opened;  // by More_Games
};

// Rating opens the store page of the flavour and reports "RU"; more games opens the developer
// page, or the rating page in the alternative store or in family mode.
TEST_F(AdsCallingTest, StorePagesOpenThroughThePlatformByFlavour) {
    const std::string rating = "https://store.example.com/apps/details?id=com.example.spannerfield";
    const std::string altRating = "https://appstore.example.org/app/com.example.spannerfield.alt";
    const std::string developer = "https://store.example.com/apps/developer?id=Spannerfield";
    const PageCase cases[] = {
        {"main store", 0, 0, {developer}},
        {"family mode", 0, 1, {rating}},
        {"alternative store", 1, 0, {altRating}},
        {"a family switch neither 0 nor 1", 0, 2, {}},
    };
    // One world serves all rows, so each writes both switches anew and clears the recorded
    // addresses.
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPref(keys::kAltStore, c.altStore);
        SetPref(keys::kFamily, c.family);
        auto& opened = world.recordingPlatform().openedUrls;
        opened.clear();
        LogCapture log;
        AddsCalling::More_Games(world);
        EXPECT_EQ(opened, c.opened);
        // The rating page reports itself even when More_Games leads there: 1 in family mode and in
        // the alternative store, 0 for the developer page or no page. The empty() test comes first
        // because opened[0] needs an element.
        EXPECT_EQ(log.Count("analytics screen: RU"), c.opened.empty() || c.opened[0] == developer ? 0u : 1u);
        opened.clear();
        AddsCalling::Show_Rating(world);
        EXPECT_EQ(opened, std::vector<std::string>{c.altStore ? altRating : rating});
        EXPECT_TRUE(log.Contains("analytics screen: RU"));
    }
    // The facade's own privacy-policy address is empty in this build: nothing is opened.
    world.recordingPlatform().openedUrls.clear();
    LogCapture log;
    AddsCalling::Open_PrivacyPolicy(world);
    EXPECT_TRUE(world.recordingPlatform().openedUrls.empty());
    EXPECT_TRUE(log.Contains("no privacy policy address in this build"));
}

// One world carries the banners through the whole test, so each stage starts from what the last
// one left up: the secondary at the top, then the named panel banner, the in-house strip, and the
// removal.
TEST_F(AdsCallingTest, BannersGoUpAtTheirPlacesAndComeDown) {
    AdNetwork& primary = Net(N::Primary);
    AdNetwork& secondary = Net(N::Secondary);
    AddsCalling::Top_Banner(world);
    world.Step(0.02f);
    EXPECT_TRUE(secondary.IsBannerShown());

    AddsCalling::Pannels_Banner(world);
    world.Step(0.02f);
    EXPECT_FALSE(primary.IsBannerShown("defaultBanner")) << "the panel banner waits for POP";
    SetPref(keys::kFallbackAds, 1);
    AddsCalling::Pannels_Banner(world);
    world.Step(0.02f);
    EXPECT_TRUE(primary.IsBannerShown("defaultBanner"));

    // The in-house banner stands in for a failed primary one, in a banner mode and with POP.
    GameObject& ban = world.CreateObject("Ban(Clone)");
    GameObject& strip = world.CreateObject("Banner", &ban.transform());
    strip.SetActive(false);
    // Mode 0 means no banner, so a failure puts up no strip though POP is already 1; with mode 2
    // the same call does.
    SetPref(keys::kBanner, 0);
    AddsCalling::Primary_Banner_Failed(world);
    EXPECT_FALSE(strip.activeSelf());
    SetPref(keys::kBanner, 2);
    AddsCalling::Primary_Banner_Failed(world);
    world.Step(0.02f);
    EXPECT_TRUE(strip.activeSelf());
    EXPECT_FALSE(secondary.IsBannerShown());

    AddsCalling::Top_Banner(world);
    world.Step(0.02f);
    AddsCalling::Remove_Banner(world);
    world.Step(0.02f);
    EXPECT_EQ(Pref(keys::kBanner), 0);
    EXPECT_FALSE(secondary.IsBannerShown());
    EXPECT_TRUE(primary.IsBannerShown("defaultBanner")) << "the main store keeps the named panel banner";
    // The switch decides how far Remove_Banner goes: the call that spared the named banner at 0
    // takes it down at 1.
    SetPref(keys::kAltStore, 1);
    AddsCalling::Remove_Banner(world);
    world.Step(0.02f);
    EXPECT_FALSE(primary.IsBannerShown("defaultBanner"));
}

}  // namespace
}  // namespace spn::game::test
