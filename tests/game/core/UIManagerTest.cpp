/*
 * Drives the in-game HUD through a world stepped frame by frame and checks fades, payouts, ads,
 * the paint threshold and scene loads. Outcomes are read back from the prefs, the captured log,
 * the widgets and the active scene name. Background loads are made observable by a shared gate:
 * the asset loader registered here blocks in it until a test opens it. The fixture closes the gate
 * before each test body and opens it afterwards, so a test that needs a gated load to finish must
 * open it itself.
 */
#include "game/core/UIManager.hpp"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/scene/SceneManager.hpp"
#include "packages/adnetworks/AdNetworks.hpp"
#include "packages/paint/CoverageCounter.hpp"
#include "packages/paint/PaintableMesh.hpp"
#include "packages/tween/Tween.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {

// An asset whose loading waits until the test lets it through, so a background load can be
// caught part of the way.
struct GateAsset final : Asset {};

// Carried by an object in the gameplay scene. Its asset field makes loading that scene run the
// blocking loader, and a count other than the default 0 shows that the scene's own values arrived.
class LoadGate final : public Component {
public:
    int count = 0;
    std::shared_ptr<GateAsset> gate;
    bool WantsUpdates() const override { return false; }
};

// A latch that can be closed again, shared by the test thread and whichever thread runs the
// loader. The flag is read and written only under the mutex.
class Gate {
public:
    // Affects later calls to Pass only; a thread that has already gone through is not held.
    void Close() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        // Notified after the lock is released, so a woken thread does not run straight into a
        // mutex still held here.
        changed_.notify_all();
    }
    void Pass() {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wake-ups and also a gate opened before the wait began,
        // which returns at once instead of missing the notification.
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
};

Gate& TheGate() {
    // A function-local static gives the loader and the tests the same gate, and its initialisation
    // is thread-safe whichever of them asks first.
    static Gate gate;
    return gate;
}

SPN_REGISTER_COMPONENT(LoadGate, [](TypeBuilder<LoadGate>& t) {
    t.Field("count", &LoadGate::count);
    t.Field("gate", &LoadGate::gate);
})

SPN_REGISTER_ASSET_LOADER(GateAsset, [](AssetLoad&) -> std::shared_ptr<GateAsset> {
    // Blocks the calling thread. Were this asset loaded on the test's own thread with the gate
    // closed, nothing would be left to open it.
    TheGate().Pass();
    return std::make_shared<GateAsset>();
})

namespace {

const glm::vec4 kPaint(1.0f, 0.0f, 0.0f, 1.0f);

class UIManagerTest : public GameFixture {
protected:
    UIManagerTest() {
        world.Get<SceneManager>().SetBuildListPath("game/scenes/build.json");
        TheGate().Close();
    }
    // Runs before the base fixture is torn down, so a loader still waiting in the gate is released
    // while the world exists, even when a test stopped early on a failed assertion.
    ~UIManagerTest() override { TheGate().Open(); }

    // The level is stored before the gameplay loads, so the load already finds it. The body is
    // made kinematic so that forces do not move it, and only the chosen level's completion event
    // is counted.
    void Play(int level) {
        SetPref("Activity", level);
        LoadGameplay();
        body->isKinematic = true;
        completed.Listen(activities[level]->OnComplete);
    }

    // Steps frames, giving the loader's worker a moment each time, until `done` holds.
    template <class F>
    int StepUntil(F done, int limit = 1000) {
        int frames = 0;
        while (!done() && frames < limit) {
            world.Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++frames;
        }
        return frames;
    }

    float Controls() const { return hud->ControlsGroup->alpha; }
    const std::string& Loading() const { return hud->loading_text->text; }
    std::string Scene() { return world.Get<SceneManager>().ActiveSceneName(); }

    EventCount completed;
};

TEST_F(UIManagerTest, FocusFadesTheHudOutAndTakesControlThenGivesItBack) {
    Play(0);
    world.Step(kFrame);
    EXPECT_NEAR(Controls(), 0.02f, 1e-4f) << "the controls fade in from nothing over the first second";
    // The controls gain 1.0 of alpha per second: 0.02 from the first frame plus 0.38 makes 0.4.
    Run(0.38f);
    EXPECT_NEAR(Controls(), 0.4f, 1e-3f);
    EXPECT_FLOAT_EQ(hud->HUDIndicatorGroup->alpha, 1.0f);

    hud->Focus(true);
    EXPECT_FALSE(controller->CanControl);
    // Both groups fade from where they stand, not from full: 0.4 - 0.2 = 0.2 for the controls and
    // 1.0 - 0.2 = 0.8 for the indicators.
    Run(0.2f);
    EXPECT_NEAR(Controls(), 0.2f, 1e-3f);
    EXPECT_NEAR(hud->HUDIndicatorGroup->alpha, 0.8f, 1e-3f);
    // Longer than either fade still needs, so the exact zeros below also show that alpha does not
    // go negative.
    Run(1.0f);
    EXPECT_FLOAT_EQ(Controls(), 0.0f);
    EXPECT_FLOAT_EQ(hud->HUDIndicatorGroup->alpha, 0.0f);
    EXPECT_FALSE(hud->ControlsGroup->blocksRaycasts) << "invisible controls let taps through";
    EXPECT_FALSE(hud->HUDIndicatorGroup->blocksRaycasts);

    hud->Focus(false);
    EXPECT_TRUE(controller->CanControl);
    // Halfway back the controls must already take taps; they do not wait for full alpha. The next
    // 0.6 s would add up to 1.1, which has to stop at 1.
    Run(0.5f);
    EXPECT_TRUE(hud->ControlsGroup->blocksRaycasts);
    EXPECT_NEAR(Controls(), 0.5f, 1e-3f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(Controls(), 1.0f);
}

TEST_F(UIManagerTest, ALevelPaysFiveHundredWhateverItsCashAndTheDoubleRewardAsMuchAgain) {
    // Created before the level loads so that the start line is captured too.
    LogCapture log;
    Play(2);
    world.Step(kFrame);
    EXPECT_TRUE(log.Contains("Level Started = 2"));

    int balance = 120;
    SetPref("reward", balance);
    // The cash argument must not matter: the balance goes 120, 620, 1120, 1620.
    for (int cash : {100, 0, 5000}) {
        hud->MissionComplete(cash);
        balance += 500;
        EXPECT_EQ(Pref("reward"), balance) << "cash " << cash;
    }
    EXPECT_TRUE(hud->MissionCompletePanel->activeSelf());
    EXPECT_TRUE(hud->isFocus);
    EXPECT_FALSE(controller->CanControl);
    EXPECT_EQ(log.Count("Level Completed = 2"), 3u);

    // From zero, completing the activity pays 500 and the double reward another 500, which gives
    // the 1000 below.
    SetPref("reward", 0);
    activities[2]->ActivityComplete();
    hud->Double_Rwward();
    EXPECT_EQ(Pref("reward"), 1000) << "paid whatever becomes of the video";
    // Adding 500 to the first value lands exactly on INT_MAX; for the other two a plain int
    // addition would overflow, so the sum has to saturate.
    for (int nearLimit : {INT_MAX - 500, INT_MAX - 1, INT_MAX}) {
        SetPref("reward", nearLimit);
        hud->Double_Rwward();
        EXPECT_EQ(Pref("reward"), INT_MAX) << "stops at the limit from " << nearLimit;
    }
    SetPref("reward", 1000);

    // Level 2 is the one loaded, yet the log must say 3: the failure report takes the level from
    // the pref at the time of the call.
    SetPref("Activity", 3);
    hud->MissionFailed();
    EXPECT_TRUE(hud->MissionFailedPanel->activeSelf());
    EXPECT_TRUE(log.Contains("Level Failed = 3"));
    EXPECT_EQ(Pref("reward"), 1000);
}

// The result panels, the double reward and the rating button reach the ad facade, and so does
// the game manager's ShowAds.
TEST_F(UIManagerTest, TheResultPanelsAdsAndRatingGoThroughTheFacade) {
    assets.AddRoot(SPN_ASSET_DIR);  // the build's store addresses
    AdNetworks& ads = world.Get<AdNetworks>();
    // With no loading time, the single step in the reload helper is enough to make an ad ready.
    for (auto& network : ads.settings().networks) network.loadSeconds = 0.0f;
    AdNetwork& secondary = ads.secondary();
    // A shown ad is used up, so both kinds are requested again before the next panel is expected
    // to show one.
    auto reload = [&] {
        secondary.Load(AdKind::Interstitial);
        secondary.Load(AdKind::RewardedVideo);
        world.Step(kFrame);
    };
    Play(0);
    // Stands for an install whose ad switch is already armed, so the very first result panel can
    // show an ad.
    SetPref("Show_Ads", 1);
    reload();

    hud->MissionComplete(0);
    EXPECT_TRUE(secondary.IsShowing(AdKind::Interstitial));
    // Closed before the next call; otherwise the next check could be met by this ad still being on
    // screen.
    secondary.CloseShown(AdKind::Interstitial);
    reload();
    hud->MissionFailed();
    EXPECT_TRUE(secondary.IsShowing(AdKind::Interstitial));
    secondary.CloseShown(AdKind::Interstitial);
    reload();
    gm->ShowAds();
    EXPECT_TRUE(secondary.IsShowing(AdKind::Interstitial));

    SetPref("reward", 0);
    // The 500 is in the balance while the video is still showing, so the payment does not wait for
    // it to finish.
    hud->Double_Rwward();
    EXPECT_TRUE(secondary.IsShowing(AdKind::RewardedVideo));
    EXPECT_EQ(Pref("reward"), 500);

    LogCapture log;
    hud->RateUs();
    EXPECT_EQ(world.recordingPlatform().openedUrls,
              std::vector<std::string>{"https://store.example.com/apps/details?id=com.example.spannerfield"});
    EXPECT_TRUE(log.Contains("analytics screen: RU"));
}

TEST_F(UIManagerTest, ThePaintCheckWarnsBelowTheNeededShareAndCompletesTheLevelAtIt) {
    Play(1);
    // A 10 x 10 paint texture: each texel is one percent.
    GameObject& car = world.CreateObject("CarBody");
    // Kept inactive until the texture size and initial colour are set, so that the paint surface
    // is not started with other values.
    car.SetActive(false);
    car.AddComponent<MeshFilter>().mesh = MakeQuad();
    car.AddComponent<MeshRenderer>().SetMaterial(Material::Create());
    PaintableMesh& paint = car.AddComponent<PaintableMesh>();
    paint.textureWidth = paint.textureHeight = 10;
    paint.initialColor = {0, 0, 0, 1};
    car.SetActive(true);
    CoverageCounter& counter = world.CreateObject("Coverage").AddComponent<CoverageCounter>();
    counter.paintable = &paint;
    hud->cct = &counter;
    hud->paintValue = 60;
    Tween& warn = hud->paintCompleteText->gameObject().AddComponent<Tween>();
    warn.id = "warn";
    // With automatic play off, a playing tween can only have been started by the paint check.
    warn.autoPlay = false;
    warn.duration = 2.0f;
    world.Step(kFrame);

    // Five full rows of 10 make 50 texels and the next strip adds 9, so coverage is 59, one below
    // the needed 60. The step that follows lets the counter take in the new paint.
    paint.canvas().PaintRect(0, 0, 10, 5, kPaint);
    paint.canvas().PaintRect(0, 5, 9, 1, kPaint);
    world.Step(kFrame);
    ASSERT_EQ(counter.Percentage(), 59);
    LogCapture log;
    hud->PaintLevelCompletion();
    EXPECT_TRUE(warn.IsPlaying());
    EXPECT_TRUE(log.Contains("Percentage is : 59"));
    EXPECT_TRUE(hud->paintCompleteText->gameObject().activeSelf());
    EXPECT_EQ(hud->paintCompleteText->text, "You have to paint Upto 60%");
    Run(0.5f);
    EXPECT_GT(warn.Elapsed(), 0.4f);
    hud->PaintLevelCompletion();
    EXPECT_FLOAT_EQ(warn.Elapsed(), 0.0f) << "the warning starts over";
    EXPECT_EQ(Pref("reward"), 0);
    EXPECT_EQ(completed.calls, 0);

    // Fills the one texel left in the sixth row: 59 + 1 = 60. The threshold is inclusive, so this
    // completes the level.
    paint.canvas().PaintRect(9, 5, 1, 1, kPaint);
    world.Step(kFrame);
    ASSERT_EQ(counter.Percentage(), 60);
    hud->PaintLevelCompletion();
    EXPECT_FALSE(hud->paintCompleteText->gameObject().activeSelf());
    EXPECT_TRUE(log.Contains("Percentage is : 60"));
    EXPECT_EQ(completed.calls, 1) << "the shown activity completes";
    EXPECT_EQ(Pref("reward"), 500);
    EXPECT_TRUE(hud->MissionCompletePanel->activeSelf());
}

TEST_F(UIManagerTest, RestartLoadsTheGameplaySceneBehindTheLoadingPanel) {
    Play(0);
    hud->UseFade = hud->UseSlider = hud->UseText = true;
    Tween& fade = hud->Fadeimg->AddComponent<Tween>();
    fade.duration = 0.2f;
    fade.delay = 1.0f;
    // Delay and duration add up to 1.2 s, so the fade has finished and can later be played
    // backwards. Its delay of 1 is what the HUD must clear before reversing it.
    Run(1.5f);
    ASSERT_TRUE(fade.IsComplete());

    world.time.timeScale = 0.0f;  // paused on the result panel
    hud->Restart();
    EXPECT_FLOAT_EQ(world.time.timeScale, 1.0f);
    EXPECT_TRUE(hud->Loading_Panel->activeSelf());
    Run(1.9f);
    EXPECT_EQ(Loading(), "") << "the load starts after the panel's delay";

    // Held at the gate: 0.437 of the way, shown as a share of the 0.9 before activation.
    StepUntil([&] { return Loading() == "48%"; });
    ASSERT_EQ(Loading(), "48%");
    EXPECT_NEAR(hud->Loading_Slider->value(), 0.4857f, 1e-3f);
    // With the gate still closed, passing time alone must not advance the progress.
    Run(0.5f);
    EXPECT_EQ(Loading(), "48%");
    EXPECT_FALSE(hud->Fadeimg->GetComponent<Tween>()->IsBackwards());

    TheGate().Open();
    StepUntil([&] { return Loading() == "100%"; });
    ASSERT_EQ(Loading(), "100%");
    EXPECT_FLOAT_EQ(hud->Loading_Slider->value(), hud->Loading_Slider->maxValue);
    EXPECT_TRUE(hud->Fadeimg->activeSelf());
    EXPECT_TRUE(fade.IsBackwards());
    EXPECT_TRUE(fade.IsPlaying());
    EXPECT_FLOAT_EQ(fade.delay, 0.0f);
    // Full progress is shown while the old scene is still active, because activation is held back.
    EXPECT_EQ(Scene(), "");

    // It waits three quarters of a second, then lets the new scene take over.
    const int frames = StepUntil([&] { return Scene() == "Gameplay"; });
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 40);
    EXPECT_EQ(world.Find("HUD"), nullptr);
    GameObject* workshop = world.Find("Workshop");
    ASSERT_NE(workshop, nullptr);
    EXPECT_EQ(workshop->GetComponent<LoadGate>()->count, 1);
}

TEST_F(UIManagerTest, ExitGoesToTheMenuAndLoadSceneWaitsWhilePaused) {
    // Undoes the fixture's closed gate, so that only the stopped clock can hold the load back
    // below.
    TheGate().Open();
    Play(0);
    world.Step(kFrame);
    world.time.timeScale = 0.0f;
    hud->LoadScene("Main_Menu");
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.0f) << "LoadScene leaves the time scale alone";
    Run(3.0f);
    EXPECT_EQ(Scene(), "");
    EXPECT_TRUE(hud->Loading_Panel->activeSelf());

    // The earlier request for the same scene is still waiting at this point, and leaving must get
    // to the menu even though the time scale was 0.
    hud->Exit();
    StepUntil([&] { return Scene() == "Main_Menu"; });
    EXPECT_EQ(Scene(), "Main_Menu");
    EXPECT_NE(world.Find("Menu"), nullptr);
}

}  // namespace
}  // namespace spn::game::test
