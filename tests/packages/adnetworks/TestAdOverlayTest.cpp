/*
 * Follows test ads and banners from request to removal, through the objects they put in the world
 * and the events the networks report. Requests are answered in later frames: Load or ShowBanner
 * needs a step before there is anything to show, and closing a full-screen ad takes effect in the
 * step after it is asked for. The fixture shares one world, its networks and an event log whose
 * lines begin with the frame number, so the tests pin down the exact frame of an event. Time runs
 * in steps of 0.02 s, which puts frame 151 at 3.02 s.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "packages/adnetworks/TestAdOverlay.hpp"
#include "tests/engine/ui/UiTestKit.hpp"
#include "tests/packages/adnetworks/AdTestKit.hpp"

namespace spn {
namespace {

using test::AdEventLog;
using test::AdsOnFixtures;

// Packs a rectangle as x, y, width, height, so that one comparison covers position and size
// together.
glm::vec4 Box(const UiRect& r) { return {r.min, r.size}; }

// Gives each test a 1280 x 720 screen and networks on default settings, with test ads that close
// after 3 s.
class TestAdScreens : public ::testing::Test {
protected:
    TestAdScreens() : ads(AdsOnFixtures(world)), log(world) {
        world.recordingPlatform().screenSize = {1280, 720};
        // Replaces what the fixture files set, such as the secondary network's 0.5 s load time and
        // its missing rewarded videos, so that one step is enough for an ad to load.
        ads.settings() = AdSettings{};
        ads.settings().testAdSeconds = 3.0f;
    }

    // Loads and shows a secondary interstitial; returns the test ad's root.
    GameObject* ShowInterstitial() {
        ads.secondary().Load(AdKind::Interstitial);
        world.Step(0.02f);
        EXPECT_TRUE(ads.secondary().Show(AdKind::Interstitial));
        // Drops the lines about starting and loading. The "shown" event comes only with the next
        // frame, so it is the first line a test sees.
        log.TakeLines();
        return world.Find("TestAd");
    }

    // The order of these members matters. The log's constructor fetches AdNetworks itself, so if
    // it stood before ads, the networks would be fetched before the asset root is set.
    World world;
    AdNetworks& ads;
    AdEventLog log;
};

TEST_F(TestAdScreens, CoversTheGameAndTakesItsTaps) {
    GameObject& game = test::MakeCanvas(world, "Menu", 100);
    int gameClicks = 0;
    test::MakeButton(world, "Play", game, {0, 0}, {400, 300}, &gameClicks);

    GameObject* ad = ShowInterstitial();
    ASSERT_NE(ad, nullptr);
    Canvas* canvas = ad->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, kTestAdSortingOrder);

    GameObject* backdrop = world.Find("TestAd/Backdrop");
    ASSERT_NE(backdrop, nullptr);
    // The backdrop has to span the whole screen, as it is what keeps taps from the game beneath.
    EXPECT_EQ(Box(backdrop->GetComponent<RectTransform>()->ScreenRect()), glm::vec4(0, 0, 1280, 720));
    const glm::vec4 colour = backdrop->GetComponent<Image>()->color;
    EXPECT_LT(std::max({colour.r, colour.g, colour.b}), 0.2f) << "dark";
    EXPECT_EQ(world.Find("TestAd/Backdrop/Label")->GetComponent<Text>()->text,
              "Test advertisement\nsecondary network: interstitial");
    EXPECT_NE(world.Find("TestAd/Backdrop/Close")->GetComponent<Button>(), nullptr);

    test::Tap(world, {640, 360});  // where the game's button is, under the ad
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(ads.secondary().IsShowing(AdKind::Interstitial));
}

TEST_F(TestAdScreens, ClosesOnItsButtonInTheNextFrame) {
    ShowInterstitial();
    GameObject* close = world.Find("TestAd/Backdrop/Close");
    ASSERT_NE(close, nullptr);
    const glm::vec2 at = close->GetComponent<RectTransform>()->ScreenRect().center();
    // Screen y grows upwards from the bottom edge, so a y above 560 of 720 lies near the top.
    EXPECT_GT(at.x, 1100.0f);
    EXPECT_GT(at.y, 560.0f) << "top right";

    test::Tap(world, at);  // frames 2 (press) and 3 (click)
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"2: secondary interstitial shown"});
    // The click in frame 3 only asks for the close. The object and the "closed" event are dealt
    // with in frame 4.
    EXPECT_NE(world.Find("TestAd"), nullptr);
    world.Step(0.02f);
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"4: secondary interstitial closed"});
    EXPECT_EQ(world.Find("TestAd"), nullptr);

    // Its time running out later closes nothing more.
    test::StepUntil(world, 3.2);
    // Shown at 0.02 s with 3 s to run, the ad would have timed out at about 3.02 s. The clock is
    // now past that, so a second "closed" would be in the log.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(TestAdScreens, ClosesOnTimeThroughPausesAndSceneLoads) {
    ads.settings().SetFills(AdNetworkKind::Secondary, AdKind::RewardedVideo, true);
    ads.secondary().Load(AdKind::RewardedVideo);
    world.Step(0.02f);
    ASSERT_TRUE(ads.secondary().Show(AdKind::RewardedVideo));  // at 0.02 s
    EXPECT_EQ(world.Find("TestAd/Backdrop/Label")->GetComponent<Text>()->text,
              "Test advertisement\nsecondary network: rewarded video");
    log.TakeLines();

    // With timeScale 0 the game's scaled time stands still, so the ad can close only if it counts
    // real time. StepUntil measures unscaled time for the same reason.
    world.time.timeScale = 0.0f;               // the game paused behind the ad
    world.UnloadScene(world.activeSceneId());  // and went on to another scene
    // Stops after frame 150, at 3.00 s. The ad went up at 0.02 s and is due at 3.02 s, so it must
    // still be there now and be gone one step later.
    test::StepUntil(world, 3.0);
    EXPECT_NE(world.Find("TestAd"), nullptr);
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"2: secondary rewardedVideo shown"});
    world.Step(0.02f);
    // The reward is reported before the close, both in the same frame.
    EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{"151: secondary rewardedVideo rewarded",
                                                         "151: secondary rewardedVideo closed"}));
    EXPECT_EQ(world.Find("TestAd"), nullptr);
}

TEST_F(TestAdScreens, CloseShownClosesEveryAdOfTheKind) {
    ads.settings().SetFills(AdNetworkKind::Primary, AdKind::Interstitial, true);
    ShowInterstitial();
    ads.primary().Load(AdKind::Interstitial);
    world.Step(0.02f);
    ASSERT_TRUE(ads.primary().Show(AdKind::Interstitial));
    // Two networks show an interstitial at the same time here. The call concerns only the network
    // it is made on, and takes effect in the following step.
    ads.secondary().CloseShown(AdKind::Interstitial);
    world.Step(0.02f);
    EXPECT_FALSE(ads.secondary().IsShowing(AdKind::Interstitial));
    EXPECT_TRUE(ads.primary().IsShowing(AdKind::Interstitial));
    EXPECT_NE(world.Find("TestAd"), nullptr) << "the primary network's ad is still up";
}

// One banner request and the rectangle its strip must fill.
struct BannerCase {
    AdPosition position;
    glm::vec2 size;
    glm::vec4 screenRect;  // x, y, width, height on a 1280 x 720 screen
};

TEST_F(TestAdScreens, BannersSitWhereTheyAreAskedFor) {
    // Centred axes split the space left over, the others touch their edge. Top with 320 x 50 gives
    // x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670; BottomRight with 400 x 70 gives x = 1280
    // - 400 = 880 and y = 0. The smart size takes the full width of the screen.
    const BannerCase cases[] = {
        {AdPosition::Top, kStandardBannerSize, {480, 670, 320, 50}},
        {AdPosition::Top, kSmartBannerSize, {0, 670, 1280, 50}},
        {AdPosition::Bottom, kStandardBannerSize, {480, 0, 320, 50}},
        {AdPosition::CenterLeft, {290, 240}, {0, 240, 290, 240}},
        {AdPosition::BottomRight, {400, 70}, {880, 0, 400, 70}},
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << static_cast<int>(c.position) << ", width " << c.size.x);
        ads.primary().ShowBanner({.name = "", .unitId = "unit", .position = c.position, .size = c.size});
        EXPECT_FALSE(ads.primary().IsBannerShown()) << "still loading";
        world.Step(0.02f);
        GameObject* banner = ads.primary().BannerObject();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->GetComponent<Canvas>()->sortingOrder, kTestBannerSortingOrder);
        GameObject* strip = world.FindByPath("TestBanner/Banner");
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(Box(strip->GetComponent<RectTransform>()->ScreenRect()), c.screenRect);
        EXPECT_EQ(world.FindByPath("TestBanner/Banner/Label")->GetComponent<Text>()->text,
                  "Test advertisement: primary network banner");
        ads.primary().HideBanner();
        // The hidden banner's object is gone only after a step. The next case looks its own banner
        // up by the same path, so none may be left over.
        world.Step(0.02f);
        EXPECT_EQ(world.FindByPath("TestBanner"), nullptr);
    }
}

TEST_F(TestAdScreens, NamedBannersReplaceTheirNamesakesAndGoByName) {
    AdNetwork& primary = ads.primary();
    // The empty name stands for the network's own banner, the one HideBanner and IsBannerShown
    // mean when called without a name.
    primary.ShowBanner({.name = "", .unitId = "a", .position = AdPosition::Top});
    primary.ShowBanner({.name = "defaultBanner", .unitId = "b", .position = AdPosition::CenterLeft});
    world.Step(0.02f);
    primary.ShowBanner({.name = "defaultBanner", .unitId = "c", .position = AdPosition::TopLeft});
    world.Step(0.02f);
    EXPECT_EQ(world.FindAll<Canvas>().size(), 2u) << "the second request replaced the first of its name";
    // Replacing a banner logs no event for the old one, only the "loaded" of the new one in frame
    // 2.
    EXPECT_EQ(log.TakeLines(), (std::vector<std::string>{"1: primary banner loaded", "1: primary banner loaded",
                                                         "2: primary banner loaded"}));
    EXPECT_EQ(log.events.back().unitId, "c");
    EXPECT_EQ(log.events.back().bannerName, "defaultBanner");

    primary.HideBanner();
    EXPECT_FALSE(primary.IsBannerShown());
    EXPECT_TRUE(primary.IsBannerShown("defaultBanner")) << "hiding the network's banner leaves named ones";
    primary.RemoveBanner("defaultBanner");
    EXPECT_FALSE(primary.IsBannerShown("defaultBanner"));

    // A banner removed while it loads never shows; one that does not fill reports it.
    primary.ShowBanner({.name = "late"});
    // No step lies between request and removal, so the load is still pending. It must leave
    // neither a canvas nor an event behind, and the only line expected below is the secondary
    // network's failure.
    primary.RemoveBanner("late");
    ads.settings().SetFills(AdNetworkKind::Secondary, AdKind::Banner, false);
    ads.secondary().ShowBanner({.name = "", .position = AdPosition::Top});
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(world.FindAll<Canvas>().size(), 0u);
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"3: secondary banner failed to load"});
    EXPECT_EQ(log.events.back().reason, "no fill");

    // Every banner of a network at once.
    primary.ShowBanner({.name = "one"});
    primary.ShowBanner({.name = "two"});
    world.Step(0.02f);
    // IsBannerShown answers false at once, without waiting for a step.
    primary.HideAllBanners();
    EXPECT_FALSE(primary.IsBannerShown("one"));
    EXPECT_FALSE(primary.IsBannerShown("two"));
}

TEST_F(TestAdScreens, BannersOfANetworkWithoutThemAreRefused) {
    LogCapture capture;
    // The warning is logged during the call itself, while the failure event reaches listeners with
    // the next step, as for a load that does not fill.
    ads.mediation().ShowBanner({.name = "x"});
    EXPECT_TRUE(capture.Contains(
        "warning: ads: mediation network banner: cannot load: the mediation network serves no banner"));
    world.Step(0.02f);
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"1: mediation banner failed to load"});
}

}  // namespace
}  // namespace spn
