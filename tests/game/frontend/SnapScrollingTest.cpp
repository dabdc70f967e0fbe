/*
 * Drives a level-selection carousel frame by frame and checks how it lays out, unlocks, selects,
 * scales and snaps its panes, and which scenes its choices open. A fixture builds the whole canvas
 * by hand, and its small accessors read panes, locks and dots back from the carousel's own lists.
 * The tests move the content or give the scroll view a velocity, run frames, then compare
 * positions and sizes with figures worked out from 600-wide panes spaced 1100 apart. MakeCarousel
 * has to come first in a test, because the accessors follow pointers it sets.
 */
#include "game/frontend/SnapScrolling.hpp"

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "tests/game/frontend/FrontendFixture.hpp"

namespace spn::game::test {
namespace {

constexpr int kPanes = 5;
const glm::vec4 kDot{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 kCurrentDot{1.0f, 0.7f, 0.1f, 1.0f};

class SnapScrollingTest : public FrontendFixture {
protected:
    // A canvas with the scroll view, its content carrying the carousel, five panes of 600 (each
    // with its label, its lock and a button that starts off), a dot per pane and a Select button.
    SnapScrolling& MakeCarousel(int unlocked = 0, float paneTwoY = 0.0f) {
        // The setting goes in before the carousel starts, since locks and buttons are expected to
        // match it as soon as this method returns.
        SetPref("UnlockedLevels", unlocked);
        // Activation is held back while the objects are put together, so the carousel doesn't
        // start with its panes, dots and button still unset.
        world.SuspendActivation();
        GameObject& canvas = Make("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& viewObject = Make("View", &canvas);
        Stretch(viewObject.AddComponent<RectTransform>());
        viewObject.AddComponent<Image>();
        view = &viewObject.AddComponent<ScrollRect>();
        view->vertical = false;
        view->movementType = MovementType::Unrestricted;
        GameObject& content = Make("Content", &viewObject);
        RectTransform& contentRect = content.AddComponent<RectTransform>();
        contentRect.sizeDelta = {600.0f, 400.0f};
        view->content = &contentRect;
        carousel = &content.AddComponent<SnapScrolling>();
        for (int i = 0; i < kPanes; ++i) {
            GameObject& pane = Make(("Pane" + std::to_string(i)).c_str(), &content);
            RectTransform& rect = pane.AddComponent<RectTransform>();
            rect.sizeDelta = {600.0f, 400.0f};
            if (i == 2) rect.RestoreAnchoredPosition({0.0f, paneTwoY});
            pane.AddComponent<Image>();
            pane.AddComponent<Button>().interactable = false;
            Make("Label", &pane).AddComponent<RectTransform>();
            // The lock has to be the second child, as Locked() looks it up by index 1.
            Make("Lock", &pane).AddComponent<RectTransform>();
            carousel->instPans.emplace_back(&pane);
            GameObject& dot = Make(("Dot" + std::to_string(i)).c_str(), &canvas);
            dot.AddComponent<RectTransform>();
            carousel->dots.emplace_back(&dot.AddComponent<Image>());
        }
        carousel->panPrefab = carousel->instPans[0];
        carousel->scrollRect = view;
        // In this list and the colours below, index 0 is the plain look and index 1 the current
        // one.
        carousel->dot_imgs = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
        carousel->dot_Colors = {kDot, kCurrentDot};
        GameObject& select = Make("Select", &canvas);
        select.AddComponent<RectTransform>();
        carousel->Select_Btn = &select.AddComponent<Button>();
        loading = MakeLoadingPanel();
        carousel->Loading_Panel = loading.panel;
        world.ResumeActivation();
        world.RunPendingStarts();
        return *carousel;
    }

    // Anchors at opposite corners with a zero size delta make the rectangle fill its parent.
    static void Stretch(RectTransform& rect) {
        rect.anchorMin = glm::vec2(0.0f);
        rect.anchorMax = glm::vec2(1.0f);
        rect.sizeDelta = glm::vec2(0.0f);
    }
    GameObject& Pane(int i) { return *carousel->instPans[static_cast<size_t>(i)]; }
    bool Locked(int i) { return Pane(i).transform().GetChild(1)->gameObject().activeSelf(); }
    bool Open(int i) { return Pane(i).GetComponent<Button>()->interactable; }
    float ContentX() { return carousel->contentRect->anchoredPosition().x; }
    void PlaceContent(float x) { carousel->contentRect->SetAnchoredPosition({x, 0.0f}); }
    Image& Dot(int i) { return *carousel->dots[static_cast<size_t>(i)]; }

    ScrollRect* view = nullptr;
    SnapScrolling* carousel = nullptr;
    Panel loading{};
};

TEST_F(SnapScrollingTest, PanesAreLaidOutInARowAndThoseUpToTheUnlockedLevelOpen) {
    LogCapture log;
    MakeCarousel(2, 20.0f);
    EXPECT_EQ(carousel->panCount, kPanes);
    for (int i = 0; i < kPanes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Pane(i).transform().LocalPosition().x, 1100.0f * static_cast<float>(i));
        // pansPos holds the content offset that centres a pane, which is the pane's position
        // negated: pane 3 sits at 3300 and is centred when the content is at -3300.
        EXPECT_FLOAT_EQ(carousel->pansPos[static_cast<size_t>(i)].x, -1100.0f * static_cast<float>(i));
        EXPECT_EQ(Locked(i), i > 2);
        EXPECT_EQ(Open(i), i <= 2);
    }
    EXPECT_FLOAT_EQ(Pane(2).transform().LocalPosition().y, 20.0f) << "a pane keeps its own height";
    EXPECT_FLOAT_EQ(carousel->pansPos[2].y, -20.0f);
    EXPECT_EQ(carousel->pansPos[0], glm::vec2(0.0f));
    EXPECT_EQ(Dot(0).color, kCurrentDot);
    EXPECT_EQ(Dot(0).sprite, carousel->dot_imgs[1]);
    EXPECT_EQ(Dot(1).color, kDot);
    EXPECT_TRUE(log.Contains("analytics screen: In Level Selection"));
}

TEST_F(SnapScrollingTest, AFreshInstallOpensPaneZeroAndAHighSettingOpensThemAll) {
    // The setting is the highest open index, so 0 still opens one pane, while 9 goes beyond the
    // last index, 4, and opens all five. The second call builds a new carousel in the same world
    // and points the fixture's members at it.
    for (int unlocked : {0, 9}) {
        SCOPED_TRACE(unlocked);
        MakeCarousel(unlocked);
        for (int i = 0; i < kPanes; ++i) EXPECT_EQ(Open(i), unlocked == 9 || i == 0) << i;
    }
}

// The pane nearest the content's position is the selected one (the lower on a tie); sizes ease
// to 1.3 near the centre and 0.8 far off, by SmoothStep at scaleSpeed x the fixed step.
TEST_F(SnapScrollingTest, TheNearestPaneIsSelectedAndPanesGrowTowardsTheCentre) {
    MakeCarousel(4);
    carousel->Scrolling(true);  // held: no snapping
    struct Case {
        float x;
        int selected;
    };
    // The panes are centred at 0, -1100, -2200, -3300 and -4400. -550 and -1650 are exact
    // midpoints and go to the lower pane, -1651 is just past one, and -9000 and 800 lie outside
    // the row and go to its ends.
    for (const Case c : {Case{-550.0f, 0}, Case{-1650.0f, 1}, Case{-1651.0f, 2}, Case{-9000.0f, 4}, Case{800.0f, 0}}) {
        PlaceContent(c.x);
        Frame();
        EXPECT_EQ(carousel->selectedPanID, c.selected) << c.x;
    }
    PlaceContent(-2200.0f);
    // Sizes are put back to 1 so that one frame's easing starts from a known value instead of what
    // the earlier frames left.
    for (int i = 0; i < kPanes; ++i) Pane(i).transform().SetLocalScale(glm::vec3(1.0f));
    Frame();
    // Speed 10 and a step of 0.02 give t = 0.2, for which SmoothStep covers 0.2 x 0.2 x (3 - 0.4)
    // = 0.104 of the way: pane 2 goes from 1 to about 1.031, and pane 0, 2200 away, to about
    // 0.979.
    const float t = 10.0f * 0.02f;
    EXPECT_NEAR(Pane(2).transform().LocalScale().x, math::SmoothStep(1.0f, 1.3f, t), 1e-5f);
    EXPECT_NEAR(Pane(0).transform().LocalScale().y, math::SmoothStep(1.0f, 0.8f, t), 1e-5f);
    // 600 off centre: 0.8 x 500 / 600 = 0.667, lifted to 0.967.
    PlaceContent(-1600.0f);
    for (int i = 0; i < kPanes; ++i) Pane(i).transform().SetLocalScale(glm::vec3(1.0f));
    Frame();
    EXPECT_NEAR(Pane(2).transform().LocalScale().x, math::SmoothStep(1.0f, 0.8f * 500.0f / 600.0f + 0.3f, t), 1e-5f);
    // z ends at 0 although it was reset to 1: the size written back has no depth.
    EXPECT_FLOAT_EQ(Pane(2).transform().LocalScale().z, 0.0f);
    EXPECT_EQ(Dot(2).transform().LocalScale(), Pane(2).transform().LocalScale());
    // A frame closes about a tenth of the remaining gap, so 200 are enough to settle within the
    // tolerance. Pane 4 is 2800 off centre, where 0.8 x 500 / 2800 + 0.3 = 0.443 would be under
    // the smallest size, so it rests at 0.8.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_NEAR(Pane(1).transform().LocalScale().x, 1.1f, 1e-3f) << "500 off centre: 0.8, lifted";
    EXPECT_NEAR(Pane(4).transform().LocalScale().x, 0.8f, 1e-3f);
}

TEST_F(SnapScrollingTest, ReleasedItCoastsWhileFastThenSnapsToTheNearestPane) {
    MakeCarousel(1);
    carousel->Scrolling(true);
    EXPECT_TRUE(view->inertia);
    PlaceContent(-1000.0f);
    // A negative velocity moves the content towards the higher panes, and 1500 is well over the
    // 400 at which coasting stops.
    view->velocity = {-1500.0f, 0.0f};
    carousel->Scrolling(false);
    Frame();
    EXPECT_TRUE(view->inertia) << "fast: the scroll view carries it on";
    EXPECT_LT(ContentX(), -1000.0f);

    // It slows below 400: inertia is cut and the content eases to the nearest pane, 14.5 % of
    // the way each frame at the defaults.
    RunUntil([&] { return !view->inertia; });
    const int target = carousel->selectedPanID;
    // Target and position are read once inertia is off, so the next frame shows a single snapping
    // step with no coasting mixed in.
    const float x = ContentX();
    Frame();
    const float goal = -1100.0f * static_cast<float>(target);
    EXPECT_NEAR(ContentX(), x + (goal - x) * math::SmoothStep(0.0f, 1.0f, 12.0f * 0.02f), 0.01f);
    Run(3.0f);
    EXPECT_NEAR(ContentX(), goal, 0.5f);
    EXPECT_EQ(Dot(target).color, kCurrentDot) << "the dots follow the centred pane";
    EXPECT_EQ(carousel->Select_Btn->interactable, target <= 1);

    // At an end stop inertia is cut whatever the speed.
    carousel->Scrolling(true);
    // 200 is beyond pane 0's centred position of 0, and a speed of 900 would otherwise let it
    // coast, so the cut can be put down to the end stop.
    PlaceContent(200.0f);
    view->velocity = {900.0f, 0.0f};
    carousel->Scrolling(false);
    Frame();
    EXPECT_FALSE(view->inertia);
}

TEST_F(SnapScrollingTest, ChoosingALevelStoresItShowsThePanelAsksForAnAdAndOpensTheWorkshop) {
    MakeCarousel(1);
    carousel->Select(1);
    EXPECT_EQ(Pref("Activity"), 1);
    EXPECT_TRUE(loading.panel->activeSelf());
    EXPECT_EQ(Pref("Show_Ads"), 1);
    RunUntil([&] { return !Scene().empty(); });
    EXPECT_EQ(Scene(), "Gameplay");

    // The new carousel gets its own loading panel, so the check below isn't confused by the one
    // the first choice showed.
    MakeCarousel(0);
    carousel->Scrolling(true);
    PlaceContent(-1100.0f);
    Frame();
    carousel->Select_Centred();  // pane 1 is locked
    EXPECT_FALSE(loading.panel->activeSelf());
    EXPECT_EQ(Pref("Activity"), 1);
    carousel->Back();
    RunUntil([&] { return Scene() == "Character Selection"; });
    EXPECT_EQ(Scene(), "Character Selection");
}

TEST_F(SnapScrollingTest, AWorkshopThatCannotBeOpenedLeavesThePlayerOnTheCarousel) {
    MakeCarousel(1);
    for (const char* scene : {"No Such Scene", "Cut Short"}) {
        SCOPED_TRACE(scene);
        // The panel is shown at once, before the scene is known to fail, and taken down again on
        // failure. The loop waits for that, since no scene change will end the wait.
        carousel->LoadNewScene(scene);
        EXPECT_TRUE(loading.panel->activeSelf());
        RunUntil([&] { return !loading.panel->activeSelf(); });
        EXPECT_FALSE(loading.panel->activeSelf());
        EXPECT_TRUE(Scene().empty());
    }
}

}  // namespace
}  // namespace spn::game::test
