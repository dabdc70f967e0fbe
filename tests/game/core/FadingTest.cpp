/*
 * Checks how a fade drives its cover, a canvas group whose alpha, raycast blocking and active
 * state it sets, both on level load and through direct calls. Build makes a fresh world with a
 * game manager, a cover and the fade, then steps once so that the starts have run. FadeOut takes
 * the alpha from 1 to 0 and FadeIn from 0 to 1. The end event is counted in ends, which tells a
 * finished fade from a replaced one.
 */
#include "game/core/Fading.hpp"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/core/GameManager.hpp"
#include "tests/game/core/CutsceneScene.hpp"

namespace spn::game::test {
namespace {

// A game manager and a fade over a cover, built in code and started.
class FadingTest : public ::testing::Test {
protected:
    void Build(bool initFromGameManager, bool fadeOutOnLoad) {
        // The old world goes first; the assignment alone would destroy it only after the new one
        // had been built.
        world.reset();
        world = std::make_unique<World>();
        ends = 0;
        world->SuspendActivation();
        world->CreateObject("GameManager").AddComponent<GameManager>();
        GameObject& coverObject = world->CreateObject("Cover");
        cover = &coverObject.AddComponent<CanvasGroup>();
        // 0.3 is neither end of a fade, so a cover that was left alone can be told apart.
        cover->alpha = 0.3f;
        cover->blocksRaycasts = false;
        coverObject.SetActive(false);
        fading = &world->CreateObject("Fading").AddComponent<Fading>();
        fading->Fader = cover;
        fading->InitFromGameManager = initFromGameManager;
        fading->FadeOutOnLoad = fadeOutOnLoad;
        fading->OnFadeEnd.AddListener([this] { ++ends; });
        world->ResumeActivation();
        world->Step(kFrame);
    }
    void Run(float seconds) {
        // Rounded, because the float quotient can fall just below a whole number and truncating
        // would lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world->Step(kFrame);
    }

    std::unique_ptr<World> world;
    CanvasGroup* cover = nullptr;
    Fading* fading = nullptr;
    int ends = 0;
};

// The reveal on load waits a second behind the opaque cover, then clears it over a second,
// whether the game manager's init list or the fade's own start runs it.
TEST_F(FadingTest, LevelLoadRevealsTheSceneOnlyWhenAsked) {
    const struct {
        bool initFromGameManager;
        bool fadeOutOnLoad;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "init list " << c.initFromGameManager << ", on load " << c.fadeOutOnLoad);
        Build(c.initFromGameManager, c.fadeOutOnLoad);
        if (!c.fadeOutOnLoad) {
            // Longer than the 1 s wait and 1 s fade together, so a reveal begun by mistake would
            // show up here.
            Run(3.0f);
            EXPECT_FLOAT_EQ(cover->alpha, 0.3f);
            EXPECT_FALSE(cover->gameObject().activeSelf());
            EXPECT_EQ(ends, 0);
            continue;
        }
        EXPECT_TRUE(cover->gameObject().activeSelf());
        Run(0.9f);
        EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
        EXPECT_TRUE(cover->blocksRaycasts);
        Run(0.6f);
        EXPECT_NEAR(cover->alpha, 0.5f, 0.05f);
        EXPECT_TRUE(cover->blocksRaycasts);
        Run(0.6f);
        EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
        EXPECT_FALSE(cover->blocksRaycasts);
        EXPECT_TRUE(cover->gameObject().activeSelf());
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(FadingTest, FadeOutClearsTheCoverOverASecondAndSaysSoOnce) {
    Build(true, false);
    fading->DoFading(FadingMode::FadeOut, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    EXPECT_TRUE(cover->blocksRaycasts);
    Run(0.5f);
    EXPECT_NEAR(cover->alpha, 0.5f, 0.03f);
    Run(0.5f);
    EXPECT_EQ(ends, 0);
    Run(0.1f);
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
    EXPECT_FALSE(cover->blocksRaycasts);
    EXPECT_EQ(ends, 1);
    Run(1.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(FadingTest, NewFadeReplacesTheRunningOne) {
    Build(true, false);
    fading->DoFading(FadingMode::FadeOut, 1.0f, 0.0f);
    Run(0.3f);
    // The second argument is alpha per second: 2 reaches 0.6 after 0.3 s and full cover after 0.5
    // s.
    fading->DoFading(FadingMode::FadeIn, 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);  // the new fade starts from clear at once
    Run(0.3f);
    EXPECT_NEAR(cover->alpha, 0.6f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    // Even at full alpha a finished fade-in leaves raycasts unblocked, unlike the cover during a
    // fade-out.
    EXPECT_FALSE(cover->blocksRaycasts);
    EXPECT_EQ(ends, 1);  // the replaced fade-out never finishes
    Run(1.0f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(FadingTest, WithoutACoverItSaysSoAndDoesNothing) {
    Build(true, false);
    fading->Fader = nullptr;
    LogCapture log;
    fading->DoFadingDo();
    Run(3.0f);
    EXPECT_TRUE(log.Contains("there is no cover to fade"));
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace spn::game::test
