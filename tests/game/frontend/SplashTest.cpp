/*
 * Checks a timed splash screen that fills a bar and label while the next scene loads behind it,
 * and a small component that hides its object after three seconds. The fixture wires up the splash
 * before letting it start, and the tests then advance time and watch the load: it begins after two
 * seconds, is held back from activating, and is released once the delay has passed. With the fade
 * on, the held load is given up and the main menu opens instead. The splash goes with its scene,
 * so whatever is needed afterwards is copied beforehand.
 */
#include "game/frontend/Splash.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/AsyncSceneLoad.hpp"
#include "game/frontend/load.hpp"
#include "packages/tween/Tween.hpp"
#include "tests/game/frontend/FrontendFixture.hpp"

namespace spn::game::test {
namespace {

class SplashTest : public FrontendFixture {
protected:
    // The splash with its bar, label, fade image and the music template (kept off under a
    // holder), loading "Level_Selection" behind it.
    Splash& MakeSplash(float delay, bool fade) {
        GameObject& templates = Make("Templates");
        // The holder is off, so the template under it stays inactive, and the music the tests look
        // for is the copy named BGM(Clone).
        templates.SetActive(false);
        GameObject& music = Make("BGM", &templates);
        AudioSource& source = music.AddComponent<AudioSource>();
        source.loop = true;
        source.volume = 0.6f;
        bar = &Make("Bar").AddComponent<Slider>();
        label = &Make("Percent").AddComponent<Text>();
        label->text = "Loading";
        fadeImage = &Make("Fade");
        fadeImage->SetActive(false);
        fadeTween = &fadeImage->AddComponent<Tween>();
        // With autoplay off, a tween found playing later can be put down to the splash starting
        // it.
        fadeTween->autoPlay = false;
        // The splash must not start until its fields are set, as the bar's range and the cleared
        // label are expected right after this method.
        world.SuspendActivation();
        splash = &Make("Splash").AddComponent<Splash>();
        splash->sceneName = "Level_Selection";
        splash->Delay = delay;
        splash->UseFade = fade;
        splash->UseSlider = splash->UseText = true;
        splash->Loading_Slider = bar;
        splash->loading_text = label;
        splash->Fadeimg = fadeImage;
        splash->BGM = &music;
        world.ResumeActivation();
        world.RunPendingStarts();
        return *splash;
    }

    Splash* splash = nullptr;
    Slider* bar = nullptr;
    Text* label = nullptr;
    GameObject* fadeImage = nullptr;
    Tween* fadeTween = nullptr;
};

TEST_F(SplashTest, TheBarAndLabelFollowTimeSpentAndTheHeldLoadTakesOverAfterDelay) {
    MakeSplash(8.0f, false);
    EXPECT_TRUE(world.recordingPlatform().keepDisplayAwake);
    // The bar counts in seconds, with the delay as its full length.
    EXPECT_FLOAT_EQ(bar->maxValue, 8.0f);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_EQ(label->text, "");
    GameObject* music = world.Find("BGM(Clone)");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->sceneId(), kPersistentScene);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->loop);

    Run(0.1f);
    EXPECT_EQ(label->text, "1%") << "whole percent, truncated";
    Run(2.0f);
    ASSERT_TRUE(splash->asyncOperation) << "the load starts after two seconds";
    EXPECT_FALSE(splash->asyncOperation->allowSceneActivation);
    // The total is now 4.02 s: 4.02 / 8 = 50.25 %, and the bar stands at about 4.
    Run(1.92f);
    EXPECT_EQ(label->text, "50%");
    EXPECT_NEAR(bar->value(), 4.0f, 0.03f);
    EXPECT_NEAR(splash->asyncOperation->progress(), 0.9f, 1e-6f) << "prepared and held";
    EXPECT_EQ(Scene(), "");

    // 7.98 s of 8 gives 99.75 %, which still shows as 99%.
    Run(3.96f);
    EXPECT_TRUE(splash->Load);
    EXPECT_EQ(label->text, "99%");
    Text* last = label;
    std::string shown;
    // The label goes with the splash scene, so its text is copied while no new scene has arrived,
    // and the pointer isn't followed after that.
    const int frames = RunUntil([&] {
        if (Scene().empty()) shown = last->text;
        return Scene() == "Level_Selection";
    });
    EXPECT_LE(frames, 5);
    EXPECT_EQ(shown, "100%") << "bar and label reach their ends together";
    EXPECT_NE(world.Find("Arrived"), nullptr);
    EXPECT_EQ(world.Find("Splash"), nullptr);
    EXPECT_NE(world.Find("BGM(Clone)"), nullptr) << "the music outlives the splash";
    EXPECT_EQ(world.FindAll<AudioSource>().size(), 1u);
}

TEST_F(SplashTest, AShortDelayShowsAFullBarWithAHalfLabelAndReleasesOnceTheLoadExists) {
    MakeSplash(1.0f, false);
    Run(1.5f);
    EXPECT_FLOAT_EQ(bar->value(), bar->maxValue);
    // The label measures against 8 s even with a shorter delay: time stops at 1 s, and 1 / 8 =
    // 12.5 % shows as 12%.
    EXPECT_EQ(label->text, "12%");
    // 1.5 s is past the delay but short of the two seconds at which the load is created, so the
    // request stays pending.
    EXPECT_TRUE(splash->Load) << "nothing to release before the load starts";
    EXPECT_FALSE(splash->asyncOperation);
    RunUntil([&] { return static_cast<bool>(splash->asyncOperation); });
    const auto load = splash->asyncOperation;
    // A quick worker can finish the load in the frame that releases it, and the splash goes
    // with its scene: watch it through a reference that knows.
    const Ref<Splash> alive(splash);
    EXPECT_LE(RunUntil([&] { return !alive || !alive->Load; }), 2);
    EXPECT_TRUE(load->allowSceneActivation);
    RunUntil([&] { return Scene() == "Level_Selection"; });
    EXPECT_EQ(Scene(), "Level_Selection");
}

TEST_F(SplashTest, WithTheFadeTheMainMenuOpensDirectlyAndTheHeldLoadIsDropped) {
    MakeSplash(4.0f, true);
    Run(3.9f);
    EXPECT_EQ(label->text, "48%");
    ASSERT_TRUE(splash->asyncOperation);
    // A copy of the handle is kept because the splash is gone once the menu opens.
    const auto held = splash->asyncOperation;
    RunUntil([&] { return fadeImage->activeSelf(); });
    EXPECT_FALSE(splash->Load);
    EXPECT_TRUE(fadeTween->IsPlaying());
    LogCapture log;
    const int frames = RunUntil([&] { return !Scene().empty(); });
    EXPECT_NEAR(frames * kStep, 0.75f, 0.05f);
    EXPECT_EQ(Scene(), "Main_Menu") << "whatever sceneName says";
    EXPECT_TRUE(held->dropped());
    EXPECT_TRUE(log.Contains("scene load of Level_Selection dropped: Main_Menu was loaded directly"));
    // The extra half second would let the held load replace the menu if it had not really been
    // dropped.
    Run(0.5f);
    EXPECT_EQ(Scene(), "Main_Menu");
    EXPECT_NE(world.Find("BGM(Clone)"), nullptr);
}

TEST(LoadTest, HidesItsObjectThreeSecondsAfterItsStart) {
    World world;
    GameObject& hint = world.CreateObject("Hint");
    hint.AddComponent<load>();
    // 149 steps end just short of three seconds; the two after them cross it with a step to spare.
    for (int i = 0; i < 149; ++i) world.Step(kStep);
    EXPECT_TRUE(hint.activeSelf());
    for (int i = 0; i < 2; ++i) world.Step(kStep);
    EXPECT_FALSE(hint.activeSelf());
}

}  // namespace
}  // namespace spn::game::test
