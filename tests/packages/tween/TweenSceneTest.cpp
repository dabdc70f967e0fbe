/*
 * Loads a menu scene from the fixtures and plays the tweens that are set up in its data. Each test
 * looks objects up by path, steps frames of 0.02 seconds and compares colours, scales and
 * positions at chosen moments. Delays, durations and events come from menu.json, so the frame
 * counts here hold only as long as that file keeps its timings. Together the tests cover starting
 * by delay, by id, by registered operation and by another tween's completion.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "packages/tween/Tween.hpp"
#include "packages/tween/Tweens.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using math::test::VecNear;

class TweenScene : public ::testing::Test {
protected:
    World world;

    TweenScene() { world.Get<AssetCache>().SetRoot(test::Fixture("tween")); }

    // ASSERT works here because SetUp returns void, and a failed load then skips the test body.
    void SetUp() override { ASSERT_TRUE(world.Get<SceneManager>().LoadSceneFile(test::Fixture("tween/menu.json"))); }

    // Returns a reference, so ASSERT cannot be used: a missing path is recorded as a failure and
    // an empty object is handed back in its place.
    GameObject& Object(std::string_view path) {
        GameObject* found = world.FindByPath(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? *found : world.CreateObject("missing");
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
};

TEST_F(TweenScene, FadeImageFadesInAfterItsDelayAndTheLoaderFadesItBackWithoutOne) {
    GameObject& fadeimg = Object("Canvas/Fadeimg");
    auto& image = *fadeimg.GetComponent<Image>();
    Tween& fade = *fadeimg.GetComponent<Tween>();
    EXPECT_EQ(fade.tweenType, TweenType::Fade);
    EXPECT_FLOAT_EQ(fade.delay, 0.5f);

    // 25 frames are exactly the 0.5 second delay. The fade then takes 50 more and passes one half
    // after 25 of them.
    Frames(25);
    EXPECT_NEAR(image.color.a, 1.0f, 1e-5f) << "still waiting its delay";
    Frames(25);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3f);
    Frames(25);
    EXPECT_NEAR(image.color.a, 0.0f, 1e-5f);
    EXPECT_TRUE(fade.IsComplete());

    // What the scene loader does once the next scene is ready.
    EXPECT_EQ(Tweens::SetDelay(fadeimg, 0.0f), 1);
    // The result counts the tweens reached. Going back takes the same 50 frames as the way out.
    EXPECT_EQ(Tweens::PlayBackwardsAll(fadeimg), 1);
    Frames(25);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3f);
    Frames(25);
    EXPECT_NEAR(image.color.a, 1.0f, 1e-5f);
    EXPECT_TRUE(VecNear(image.color, glm::vec4(0, 0, 0, 1)));
}

TEST_F(TweenScene, RestartingTheWarningByIdLeavesItsOtherTweenAlone) {
    GameObject& warning = Object("Canvas/Warning");
    auto& rect = *warning.GetComponent<RectTransform>();
    ASSERT_EQ(warning.GetComponents<Tween>().size(), 2u);
    Tween& slide = *Tweens::Find(warning, "slide");
    EXPECT_EQ(slide.ease, TweenEase::OutBack);
    // Long enough for an autoPlay tween to have started, so the check shows that \"warn\" really
    // waits for a call.
    Frames(5);
    EXPECT_FALSE(Tweens::Find(warning, "warn")->IsPlaying()) << "autoPlay off";

    EXPECT_EQ(Tweens::RestartById(warning, "warn"), 1);
    // The scale ends where it began, so the swell shows up only in a peak sampled frame by frame.
    float largest = 0.0f;
    for (int i = 0; i < 24; ++i) {
        Frames(1);
        largest = std::max(largest, warning.transform().LocalScale().x);
    }
    EXPECT_GT(largest, 1.1f);
    Frames(1);
    EXPECT_TRUE(VecNear(warning.transform().LocalScale(), glm::vec3(1.0f)));
    // 30 frames have passed by now, and the slide finished on its own schedule, untouched by the
    // restart of \"warn\".
    EXPECT_FALSE(slide.IsPlaying());
    EXPECT_TRUE(VecNear(rect.anchoredPosition(), glm::vec2(0, -200)));

    // The registered operations are what scene events call.
    const TypeInfo* type = Registry::Get().Find("Tween");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->FindOperation("DORestartById")->Call(slide, Argument{std::string("slide")}));
    // The jump back to the start happens within the call, before any frame is stepped.
    EXPECT_TRUE(VecNear(rect.anchoredPosition(), glm::vec2(0, -400)));
    Frames(25);
    EXPECT_TRUE(VecNear(rect.anchoredPosition(), glm::vec2(0, -200), 1e-3f));
}

TEST_F(TweenScene, ABuyTweenYoyosItsColourThenRestartsTheOtherButtonsThroughItsEvent) {
    Tween& buy = *Tweens::Find(Object("Canvas/Buy_Btn"), "buy");
    auto& buyImage = *Object("Canvas/Buy_Btn").GetComponent<Image>();
    GameObject& select = Object("Canvas/Select_Btn");
    Tween& selectBuy = *Tweens::Find(select, "buy");
    EXPECT_EQ(buy.loops, 2);
    EXPECT_EQ(buy.loopType, TweenLoop::Yoyo);
    EXPECT_TRUE(selectBuy.ignoreTimeScale);

    // The two loops take 20 frames each, so frames 10 and 30 lie equally far from the turn and
    // show the same colour.
    Frames(10);
    EXPECT_TRUE(VecNear(buyImage.color, glm::vec4(1, 0.5f, 0.5f, 0.75f), 1e-3f));
    Frames(20);
    EXPECT_TRUE(VecNear(buyImage.color, glm::vec4(1, 0.5f, 0.5f, 0.75f), 1e-3f)) << "on its way back";
    EXPECT_FALSE(selectBuy.IsPlaying());
    Frames(10);
    EXPECT_TRUE(buy.IsComplete());
    EXPECT_TRUE(VecNear(buyImage.color, glm::vec4(1.0f)));
    EXPECT_TRUE(selectBuy.IsPlaying()) << "restarted by the event";
    // Just restarted, so the button is still near the small end of its growth.
    EXPECT_LT(select.transform().LocalScale().x, 0.1f);

    world.time.timeScale = 0.0f;  // a paused game: the button still grows, in real time
    Frames(21);
    EXPECT_TRUE(selectBuy.IsComplete());
    EXPECT_TRUE(VecNear(select.transform().LocalScale(), glm::vec3(1.0f)));
}

}  // namespace
}  // namespace spn
