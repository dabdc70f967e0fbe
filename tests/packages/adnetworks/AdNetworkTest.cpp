/*
 * Checks the life of an ad on each network, from load through show to close, along with refusals,
 * listeners and logging. Calls such as Load and Show change the network's state at once, but their
 * events are delivered in a later world step, so the tests make a call, step the world and compare
 * what the AdEventLog collected. Its text lines start with the frame number, which pins down the
 * order and also the moment of delivery. Steps of 0.02 s turn times into frames: 0.5 s is frame
 * 25.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "tests/packages/adnetworks/AdTestKit.hpp"

namespace spn {
namespace {

using test::AdEventLog;
using test::AdsOnFixtures;

// Builds a line in the form the event log writes, such as "25: secondary interstitial loaded", so
// that expected and collected lines can be compared as text.
std::string Line(int64_t frame, AdNetworkKind network, AdKind kind, AdEventType type) {
    return fmt::format("{}: {} {} {}", frame, KeyOf(network), KeyOf(kind), Describe(type));
}

struct CycleCase {
    AdNetworkKind network;
    AdKind kind;
};

// Every full-screen kind of every network, through load, show and close, with its loads
// filling and failing.
class AdCycle : public ::testing::TestWithParam<std::tuple<CycleCase, bool>> {};

// Runs one ad through its whole cycle, or up to the refused show when loads are set to fail. The
// log is limited to the kind under test, and the frame numbers in the expected lines count the
// steps taken since the world was made.
TEST_P(AdCycle, LoadShowAndCloseReportInLaterFrames) {
    const auto [c, fills] = GetParam();
    World world;
    AdNetworks& ads = AdsOnFixtures(world);
    ads.settings() = AdSettings{};
    ads.settings().testAdSeconds = 1.0f;
    ads.settings().SetFills(c.network, c.kind, fills);
    AdNetwork& network = ads.Network(c.network);
    AdEventLog log(world, c.kind);
    const bool rewarded = IsRewarded(c.kind);

    network.Initialize("key");
    network.Load(c.kind, "unit-1");
    // Not loaded yet: nothing to show, and no callback from inside the calls.
    EXPECT_TRUE(network.IsLoading(c.kind));
    EXPECT_FALSE(network.IsLoaded(c.kind));
    EXPECT_FALSE(network.Show(c.kind));
    EXPECT_TRUE(log.lines.empty());

    world.Step(0.02f);  // frame 1: the load ends, the refused show is reported
    // The initialised event is reported as an interstitial one whatever kind is being tested. The
    // events arrive in the order of the calls, so events[0] is the start, events[1] the load's
    // result and events[2] the refused show.
    std::vector<std::string> expected{fmt::format("1: {} interstitial initialised", KeyOf(c.network))};
    expected.push_back(Line(1, c.network, c.kind, fills ? AdEventType::Loaded : AdEventType::FailedToLoad));
    expected.push_back(Line(1, c.network, c.kind, AdEventType::FailedToShow));
    EXPECT_EQ(log.TakeLines(), expected);
    // The reason is fixed when Show is called: it still says the ad was loading, although the load
    // has ended by the time the event is delivered. TakeLines empties the lines but leaves the
    // events, so they can still be read here.
    EXPECT_EQ(log.events[2].reason, "still loading");
    EXPECT_EQ(network.IsLoaded(c.kind), fills);
    EXPECT_FALSE(network.IsLoading(c.kind));

    if (!fills) {
        EXPECT_EQ(log.events[1].reason, "no fill");
        EXPECT_FALSE(network.Show(c.kind));
        world.Step(0.02f);
        EXPECT_EQ(log.TakeLines(), std::vector<std::string>{Line(2, c.network, c.kind, AdEventType::FailedToShow)});
        EXPECT_EQ(log.events.back().reason, "nothing loaded");
        EXPECT_EQ(world.Find("TestAd"), nullptr);
        return;
    }

    ASSERT_TRUE(network.Show(c.kind));
    EXPECT_FALSE(network.IsLoaded(c.kind)) << "a shown ad is used up";
    EXPECT_TRUE(network.IsShowing(c.kind));
    EXPECT_NE(world.Find("TestAd"), nullptr) << "the test ad is up at once";
    EXPECT_TRUE(log.lines.empty());
    world.Step(0.02f);  // frame 2
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{Line(2, c.network, c.kind, AdEventType::Shown)});
    // A network that loads by itself picked its own unit before it was asked.
    EXPECT_EQ(log.events.back().unitId, network.profile().LoadsItself(c.kind) ? "" : "unit-1");

    // The second runs from the Show call at 0.02 s, not from the Shown event a frame later.
    // Stepping to 1.00 s ends on frame 50, the last one with the ad still up.
    test::StepUntil(world, 1.02 - 0.02);  // shown at 0.02 s, up for 1 s
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(network.IsShowing(c.kind));
    world.Step(0.02f);  // 1.02 s: frame 51
    expected.clear();
    // The reward comes before the close in the same frame, so a listener to Closed can already
    // know whether it was earned.
    if (rewarded) expected.push_back(Line(51, c.network, c.kind, AdEventType::Rewarded));
    expected.push_back(Line(51, c.network, c.kind, AdEventType::Closed));
    EXPECT_EQ(log.TakeLines(), expected);
    EXPECT_FALSE(network.IsShowing(c.kind));
    EXPECT_EQ(world.Find("TestAd"), nullptr);

    // A network that loads by itself has the next one ready a frame later; the others wait to be asked.
    world.Step(0.02f);
    if (network.profile().LoadsItself(c.kind))
        EXPECT_EQ(log.TakeLines(), std::vector<std::string>{Line(52, c.network, c.kind, AdEventType::Loaded)});
    else
        EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(network.IsLoaded(c.kind), network.profile().LoadsItself(c.kind));
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, so the name joins the keys, which have no spaces, with the outcome.
std::string CycleName(const ::testing::TestParamInfo<std::tuple<CycleCase, bool>>& info) {
    const auto [c, fills] = info.param;
    std::string name = fmt::format("{}_{}_{}", KeyOf(c.network), KeyOf(c.kind), fills ? "fills" : "fails");
    return name;
}

// Eight pairs with two outcomes each make 16 tests. The pairs are listed by hand, so a kind that a
// network newly serves has to be added here to be covered.
INSTANTIATE_TEST_SUITE_P(
    EveryNetwork, AdCycle,
    ::testing::Combine(::testing::Values(CycleCase{AdNetworkKind::Primary, AdKind::Interstitial},
                                         CycleCase{AdNetworkKind::Secondary, AdKind::Interstitial},
                                         CycleCase{AdNetworkKind::Secondary, AdKind::RewardedVideo},
                                         CycleCase{AdNetworkKind::Mediation, AdKind::Interstitial},
                                         CycleCase{AdNetworkKind::Mediation, AdKind::RewardedVideo},
                                         CycleCase{AdNetworkKind::Third, AdKind::Interstitial},
                                         CycleCase{AdNetworkKind::Third, AdKind::RewardedInterstitial},
                                         CycleCase{AdNetworkKind::PlatformService, AdKind::RewardedVideo}),
                       ::testing::Bool()),
    CycleName);

class AdNetworkTest : public ::testing::Test {
protected:
    // The members are built in the order they are declared, so the world must stay first: the ads
    // and the log are both made from it. Without a kind, this log collects the events of all of
    // them.
    AdNetworkTest() : ads(AdsOnFixtures(world)), log(world) { ads.settings() = AdSettings{}; }
    World world;
    AdNetworks& ads;
    AdEventLog log;
};

TEST_F(AdNetworkTest, LoadsTakeTheirTimeInRealTime) {
    ads.settings().Of(AdNetworkKind::Secondary).loadSeconds = 0.5f;
    world.time.timeScale = 0.0f;  // a paused game still gets its ads
    // The secondary network takes loads without Initialize, while the mediation network further
    // down has to be started first.
    ads.secondary().Load(AdKind::Interstitial);
    test::StepUntil(world, 0.48);
    EXPECT_FALSE(ads.secondary().IsLoaded(AdKind::Interstitial));
    world.Step(0.02f);
    EXPECT_TRUE(ads.secondary().IsLoaded(AdKind::Interstitial));
    EXPECT_EQ(log.TakeLines(), std::vector<std::string>{"25: secondary interstitial loaded"});

    // A delayed load starts its own time when it is asked for.
    ads.mediation().Initialize("0a1b2c3d");
    // Asked for at 0.5 s, the load begins at 2.5 s and is done one step later. While the delay
    // runs, IsLoading stays false, so it does not tell that a load is pending.
    ads.mediation().LoadAfter(2.0f, AdKind::Interstitial);
    test::StepUntil(world, 2.48);
    EXPECT_FALSE(ads.mediation().IsLoading(AdKind::Interstitial));
    world.Step(0.02f);
    EXPECT_TRUE(ads.mediation().IsLoading(AdKind::Interstitial));
    world.Step(0.02f);
    EXPECT_TRUE(ads.mediation().IsLoaded(AdKind::Interstitial));
}

TEST_F(AdNetworkTest, RequestsANetworkCannotServeAreRefusedWithAReason) {
    struct Case {
        AdNetworkKind network;
        AdKind kind;
        bool show;
        const char* warning;
        const char* reason;
    };
    const Case cases[] = {
        {AdNetworkKind::Primary, AdKind::RewardedVideo, false,
         "ads: primary network rewarded video: cannot load: the primary network serves no rewarded video",
         "the primary network serves no rewarded video"},
        {AdNetworkKind::Mediation, AdKind::Interstitial, false,
         "ads: mediation network interstitial: cannot load: not initialised", "not initialised"},
        {AdNetworkKind::Third, AdKind::RewardedInterstitial, true,
         "ads: third network rewarded interstitial: cannot show: not initialised", "not initialised"},
        {AdNetworkKind::Secondary, AdKind::Banner, false,
         "ads: secondary network banner: cannot load: banners go through ShowBanner", "banners go through ShowBanner"},
    };
    // A refusal shows up twice: as a warning in the log during the call, and as a failure event
    // with the same reason after the next step. The events are cleared after each case because the
    // check expects exactly one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        LogCapture capture;
        AdNetwork& network = ads.Network(c.network);
        if (c.show)
            EXPECT_FALSE(network.Show(c.kind));
        else
            network.Load(c.kind);
        EXPECT_FALSE(network.IsLoading(c.kind));
        EXPECT_TRUE(capture.Contains(std::string("warning: ") + c.warning));
        world.Step(0.02f);
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0].type, c.show ? AdEventType::FailedToShow : AdEventType::FailedToLoad);
        EXPECT_EQ(log.events[0].reason, c.reason);
        log.events.clear();
    }

    // A network that needs a key does not start without one.
    LogCapture capture;
    ads.platformService().Initialize("");
    EXPECT_FALSE(ads.platformService().IsInitialized());
    EXPECT_TRUE(capture.Contains("error: ads: the platform ad service cannot start without its key"));
    world.Step(0.02f);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(AdNetworkTest, WhatListenersAskForInACallbackComesInALaterFrame) {
    // The first step is frame 1, so 0 means that no Shown event has been heard yet.
    int shownFrame = 0, loads = 0;
    AdNetwork& secondary = ads.secondary();
    // The way the game chains requests: show when loaded, load the next one right after.
    secondary.AddListener(AdEventType::Loaded, AdKind::Interstitial, [&](const AdEvent&) {
        ++loads;
        // Show uses up the loaded ad, which frees the place for the Load right behind it. Both
        // calls are made while frame 1 delivers its events, so their own events wait for frame 2;
        // otherwise this chain could go round without end inside one step.
        if (secondary.Show(AdKind::Interstitial)) secondary.Load(AdKind::Interstitial);
    });
    secondary.AddListener(AdEventType::Shown, AdKind::Interstitial,
                          [&](const AdEvent&) { shownFrame = static_cast<int>(world.time.frameCount); });
    const int other =
        secondary.AddListener(AdEventType::Loaded, AdKind::RewardedVideo, [&](const AdEvent&) { ++loads; });
    secondary.RemoveListener(other);
    secondary.Load(AdKind::Interstitial);
    secondary.Load(AdKind::RewardedVideo);
    world.Step(0.02f);
    EXPECT_EQ(loads, 1) << "only the interstitial listener hears, and the removed one hears nothing";
    EXPECT_EQ(shownFrame, 0);
    world.Step(0.02f);
    EXPECT_EQ(shownFrame, 2);
    EXPECT_EQ(loads, 2) << "the next interstitial loaded";
    EXPECT_EQ(log.TakeLines(),
              (std::vector<std::string>{"1: secondary interstitial loaded", "1: secondary rewardedVideo loaded",
                                        "2: secondary interstitial shown", "2: secondary interstitial loaded"}));
}

TEST_F(AdNetworkTest, ListenersOfAnObjectThatIsGoneAreDropped) {
    int heard = 0;
    GameObject& menu = world.CreateObject("Menu");  // a scene's object, gone with its scene
    // Passing the object ties the listener to its life, so no RemoveListener is needed when the
    // scene goes.
    ads.secondary().AddListener(menu, AdEventType::Loaded, AdKind::Interstitial, [&](const AdEvent&) { ++heard; });
    ads.secondary().Load(AdKind::Interstitial);
    world.Step(0.02f);
    EXPECT_EQ(heard, 1);
    world.UnloadScene(world.activeSceneId());
    // Showing the first ad makes room for a second load. That this one is loaded afterwards proves
    // that there was another Loaded event to hear, so the unchanged count means the listener is
    // gone.
    ads.secondary().Show(AdKind::Interstitial);
    ads.secondary().Load(AdKind::Interstitial);
    world.Step(0.02f);
    EXPECT_TRUE(ads.secondary().IsLoaded(AdKind::Interstitial));
    EXPECT_EQ(heard, 1);
}

TEST_F(AdNetworkTest, EventsAreLoggedAsTheyAreDelivered) {
    LogCapture capture;
    ads.settings().SetFills(AdNetworkKind::Primary, AdKind::Interstitial, false);
    ads.primary().Load(AdKind::Interstitial);
    ads.secondary().Load(AdKind::Interstitial);
    // Nothing is logged when the loads are asked for; the lines appear with the delivery of the
    // events in the step.
    EXPECT_EQ(capture.Count("ads: "), 0u);
    world.Step(0.02f);
    EXPECT_TRUE(capture.Contains("ads: primary network interstitial failed to load: no fill"));
    EXPECT_TRUE(capture.Contains("ads: secondary network interstitial loaded"));
}

}  // namespace
}  // namespace spn
