/*
 * Covers the component that starts the ads for a run, and the menu component that sets out the
 * in-house promotion. The first turns its flavour flags into stored switches and begins loading at
 * the networks; the second copies packaged objects into the scene and sets POP on being disabled,
 * which opens the rest of the ad chain. Both are watched through the settings, the networks and
 * the objects in a world.
 */
#include "game/ads/Adds.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/ads/AddsCalling.hpp"
#include "game/ads/MainMenuIH.hpp"
#include "game/core/SettingsKeys.hpp"
#include "tests/game/ads/AdsFixture.hpp"

namespace spn::game::test {
namespace {

using N = AdNetworkKind;
using K = AdKind;

class AddsTest : public AdsFixture {
protected:
    // The object is inactive while the component is added and its flags are set, because
    // activation is what makes it act on them. The settings are written inside SetActive(true):
    // the flavour test reads them without stepping the world.
    static Adds& Bootstrap(World& world, bool smart, bool top, bool family, bool alt) {
        GameObject& go = world.CreateObject("Adds");
        go.SetActive(false);
        Adds& adds = go.AddComponent<Adds>();
        adds.SmartBanner = smart;
        adds.TopBanner = top;
        adds.IsFamily = family;
        adds.IsAltStore = alt;
        go.SetActive(true);
        return adds;
    }
};

// Smart and top together give banner mode 1, top alone 2, neither 0. The alternative store
// outranks family mode: with both flags set, isFamily is 0 and corvel 1.
struct FlavourCase {
    bool smart, top, family, alt;
    int banner, isFamily, corvel;
};

TEST_F(AddsTest, TheBootstrapWritesTheSwitchesOfItsFlavour) {
    const FlavourCase cases[] = {
        {false, false, false, false, 0, 0, 0},
        {true, true, false, false, 1, 0, 0},
        {false, true, true, false, 2, 1, 0},
        {false, false, true, true, 0, 0, 1},
    };
    for (const FlavourCase& c : cases) {
        // A second bootstrap in the same world would give way to the first and write nothing, so
        // each row needs its own world, with its own asset root.
        World fresh;
        fresh.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        Bootstrap(fresh, c.smart, c.top, c.family, c.alt);
        SettingsStore& prefs = fresh.prefs();
        EXPECT_EQ(prefs.GetInt(keys::kBanner), c.banner);
        EXPECT_EQ(prefs.GetInt(keys::kFamily), c.isFamily);
        EXPECT_EQ(prefs.GetInt(keys::kAltStore), c.corvel);
        EXPECT_EQ(prefs.GetInt(keys::kShowAds), 1);
        EXPECT_TRUE(fresh.Get<AdNetworks>().mediation().IsInitialized()) << "at creation already";
    }
}

TEST_F(AddsTest, ItStaysForTheRunStartsTheNetworksAndIsNotDoubled) {
    ads->settings().SetFills(N::Secondary, K::Banner, false);
    Adds& adds = Bootstrap(world, false, true, false, false);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(world.recordingPlatform().keepDisplayAwake);
    EXPECT_EQ(adds.gameObject().sceneId(), kPersistentScene);
    EXPECT_TRUE(Net(N::Secondary).IsLoaded(K::Interstitial));
    EXPECT_TRUE(Net(N::Secondary).IsLoaded(K::RewardedVideo));
    EXPECT_TRUE(Net(N::Primary).IsLoaded(K::Interstitial));
    EXPECT_TRUE(Net(N::Third).IsLoaded(K::Interstitial));
    EXPECT_TRUE(Net(N::Third).IsLoaded(K::RewardedInterstitial));
    EXPECT_TRUE(Net(N::Mediation).IsLoaded(K::Interstitial));
    EXPECT_TRUE(Net(N::PlatformService).IsLoaded(K::RewardedVideo));

    // A secondary banner that does not fill gives way to the primary network's at the top.
    AddsCalling::Top_Banner(world);
    // Two frames leave room for the refused secondary load and for the primary banner after it.
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_FALSE(Net(N::Secondary).IsBannerShown());
    EXPECT_TRUE(Net(N::Primary).IsBannerShown());

    // The first scene opened again: its bootstrap goes, the first one runs on.
    world.prefs().SetInt(keys::kShowAds, 0);
    // The armed switch was set to 0 just before, since a bootstrap that ran on would write 1
    // there.
    Bootstrap(world, false, false, false, false);
    world.Step(0.02f);
    EXPECT_EQ(Adds::StoredInstance(world), &adds);
    EXPECT_EQ(world.prefs().GetInt(keys::kShowAds), 0) << "the second one wrote nothing";
    EXPECT_EQ(world.FindAll<Adds>().size(), 1u);
}

TEST_F(AddsTest, TheMenusPromotionCopiesItsPackagesAndSetsPopWhenLeft) {
    for (int family : {0, 1}) {
        SCOPED_TRACE(family ? "family mode" : "not family mode");
        World fresh;
        fresh.Get<AssetCache>().SetRoot(SPN_ASSET_DIR);
        fresh.prefs().SetInt(keys::kFamily, family);
        GameObject& packaged = fresh.CreateObject("Packaged");
        packaged.SetActive(false);
        GameObject& big = fresh.CreateObject("Big", &packaged.transform());
        GameObject& inhouse = fresh.CreateObject("Inhouse_Ads", &packaged.transform());
        GameObject& tiles = fresh.CreateObject("2", &inhouse.transform());
        for (const char* name : {"A", "B", "C"}) fresh.CreateObject(name, &tiles.transform());
        GameObject& ban = fresh.CreateObject("Ban", &packaged.transform());
        fresh.CreateObject("Banner", &ban.transform());
        // The fields are filled after the component is added to an active object, so the copying
        // has to wait for the first step and can't happen on waking.
        MainMenuIH& ih = fresh.CreateObject("InHouse").AddComponent<MainMenuIH>();
        ih.Big = &big;
        ih.Inhouse_Ads = &inhouse;
        ih.Ban = &ban;
        fresh.Step(0.02f);
        EXPECT_EQ(fresh.Find("Big(Clone)") != nullptr, family == 0);
        EXPECT_EQ(fresh.Find("Inhouse_Ads(Clone)") != nullptr, family == 0);
        EXPECT_NE(fresh.Find("Ban(Clone)"), nullptr);
        EXPECT_EQ(fresh.prefs().GetInt(keys::kFallbackAds), 0);

        // Disabling stands for leaving the menu. POP goes from 0 to 1 and the copied tiles A, B
        // and C go off in the same call, with no frame in between.
        ih.SetEnabled(false);
        EXPECT_EQ(fresh.prefs().GetInt(keys::kFallbackAds), 1);
        if (GameObject* copy = fresh.Find("Inhouse_Ads(Clone)")) {
            for (Transform* tile : copy->transform().GetChild(0)->Children())
                EXPECT_FALSE(tile->gameObject().activeSelf());
        }
    }
}

}  // namespace
}  // namespace spn::game::test
