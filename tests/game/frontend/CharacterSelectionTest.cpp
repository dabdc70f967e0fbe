/*
 * Builds the character selection screen in code, taps it through simulated mouse input and checks
 * what is picked, offered, bought and loaded. A tap projects a world point through the camera to
 * the screen, so positions and collider sizes decide what gets hit. The choice, the balance and
 * the unlock are followed through the prefs, the rest through the screen's objects. The set must
 * be built before any tap or avatar helper is used, and prefs that matter at the start must be
 * written before that.
 */
#include "game/frontend/character_Selection.hpp"

#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/Lock_Data.hpp"
#include "packages/tween/Tween.hpp"
#include "tests/game/frontend/FrontendFixture.hpp"

namespace spn::game::test {
namespace {

// The pointers refer to objects owned by the world. They are null until the set is built and are
// replaced each time it is built again.
class CharacterSelectionTest : public FrontendFixture {
protected:
    // The set: a camera, the male avatar (unlocked) on the left and the female one (300) on the
    // right, each with a body to dim, a name tag and its "Selected" tween; the buttons, the price
    // panel and the notice with their tweens; a crate beside them.
    character_Selection& MakeScreen() {
        // Components stay asleep until every reference is wired, so the screen does not wake with
        // empty fields. The pending starts are then run directly, without stepping a frame.
        world.SuspendActivation();
        GameObject& cam = Make("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0.0f, 1.0f, -5.0f});
        camera = &cam.AddComponent<Camera>();
        GameObject& go = Make("Selection");
        screen = &go.AddComponent<character_Selection>();
        for (int i = 0; i < 2; ++i) {
            GameObject& avatar = Make(i == 0 ? "Male" : "Female");
            avatar.transform().SetPosition({i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f});
            BoxCollider& box = avatar.AddComponent<BoxCollider>();
            // A centre at 0.9 with a height of 1.8 makes the box reach from the ground up to 1.8,
            // so a tap aimed at height 1 hits it.
            box.center = {0.0f, 0.9f, 0.0f};
            box.size = {0.6f, 1.8f, 0.4f};
            Animator& animator = avatar.AddComponent<Animator>();
            animator.controller = assets.Load<AnimatorController>("frontend/selection.controller.json");
            Lock_Data& lock = avatar.AddComponent<Lock_Data>();
            lock.Locked = i == 1;
            lock.Price = i == 0 ? 0 : 300;
            lock.Name_Tag = &Make("Tag");
            lock.Name_Tag->SetActive(false);
            Tween& selected = avatar.AddComponent<Tween>();
            selected.id = "Selected";
            selected.tweenType = TweenType::LocalMove;
            // Off, so that a playing tween shows that the screen started it.
            selected.autoPlay = false;
            screen->Players.emplace_back(&avatar);
            (i == 0 ? screen->Renders_Male : screen->Renders_Female).emplace_back(&Make("Body", &avatar));
        }
        auto withTween = [&](const char* name, const char* id) -> GameObject& {
            GameObject& object = Make(name);
            Tween& t = object.AddComponent<Tween>();
            t.id = id;
            t.tweenType = TweenType::Scale;
            t.autoPlay = false;
            return object;
        };
        screen->Select_Btn = &withTween("Select", "buy");
        screen->Buy_Btn = &withTween("Buy", "buy");
        screen->Purchase_Price = &Make("PricePanel");
        GameObject& price = withTween("Price", "purchase");
        price.transform().SetParent(&screen->Purchase_Price->transform(), false);
        priceText = &price.AddComponent<Text>();
        screen->No_Coins = &withTween("NoCoins", "no coins");
        screen->No_Coins->SetActive(false);
        screen->loading = &Make("Loading");
        screen->loading->SetActive(false);
        screen->ButtonSound = &Make("Click").AddComponent<AudioSource>();
        screen->Coins = &Make("Cash").AddComponent<Text>();
        // Has a collider but is no avatar: a tap on it hits something that must not count as a
        // choice. It stands between the two avatars and further back, so neither covers it.
        GameObject& crate = Make("Crate");
        crate.transform().SetPosition({0.0f, 0.5f, 3.0f});
        crate.AddComponent<BoxCollider>();
        world.ResumeActivation();
        world.RunPendingStarts();
        return *screen;
    }

    // The pointer is moved before the button goes down, so the press happens at the new place.
    // Press and release get a frame each; within one frame the press could go unnoticed.
    void Tap(glm::vec3 worldPoint) {
        const glm::vec3 at = camera->WorldToScreenPoint(worldPoint);
        world.input().QueueMouseMove({at.x, at.y});
        world.input().QueueMouseButton(0, true);
        Frame();
        world.input().QueueMouseButton(0, false);
        Frame();
    }
    void TapAvatar(int i) { Tap({i == 0 ? -1.0f : 1.0f, 1.0f, 0.0f}); }
    GameObject& Avatar(int i) { return *screen->Players[static_cast<size_t>(i)]; }
    // Relies on the body being the avatar's first child; the name tag is created outside the
    // avatar. Layer 0 is the lit state and layer 11 the dimmed one.
    int BodyLayer(int i) { return Avatar(i).transform().GetChild(0)->gameObject().layer(); }
    Tween& SelectedTween(int i) { return *Avatar(i).GetComponent<Tween>(); }

    // Starts capturing before the set is built, so lines logged at the screen's start are
    // included.
    LogCapture log;
    Camera* camera = nullptr;
    character_Selection* screen = nullptr;
    Text* priceText = nullptr;
};

TEST_F(CharacterSelectionTest, AtTheStartNothingIsOfferedAndTheCashShows) {
    // Written first because the cash label is filled at the screen's start.
    SetPref("reward", 750);
    MakeScreen();
    EXPECT_EQ(screen->Coins->text, "Cash : 750");
    EXPECT_FALSE(screen->Select_Btn->activeSelf());
    EXPECT_FALSE(screen->Buy_Btn->activeSelf());
    EXPECT_TRUE(log.Contains("analytics screen: In Character Selection"));
    EXPECT_EQ(character_Selection::Instance(world), screen);
}

TEST_F(CharacterSelectionTest, TappingAnAvatarPicksItLightsItAndOffersSelectOrBuy) {
    MakeScreen();
    // The male avatar is unlocked, so Select is offered without a price. Both name tags appear,
    // not just that of the tapped avatar.
    TapAvatar(0);
    EXPECT_TRUE(log.Contains("Hit name Male"));
    EXPECT_EQ(Pref("Player"), 0);
    EXPECT_EQ(BodyLayer(0), 0);
    EXPECT_EQ(BodyLayer(1), 11);
    EXPECT_TRUE(SelectedTween(0).IsPlaying());
    EXPECT_TRUE(screen->Select_Btn->activeSelf());
    EXPECT_FALSE(screen->Buy_Btn->activeSelf());
    EXPECT_FALSE(screen->Purchase_Price->activeSelf());
    for (int i : {0, 1}) EXPECT_TRUE(Avatar(i).GetComponent<Lock_Data>()->Name_Tag->activeSelf());

    // The first tap already logged a hit, so only an unchanged count can show that the second one
    // logged nothing.
    const size_t hits = log.Count("Hit name");
    TapAvatar(1);
    EXPECT_EQ(log.Count("Hit name"), hits) << "only the male avatar is logged";
    EXPECT_EQ(Pref("Player"), 1) << "written though the avatar is locked";
    EXPECT_EQ(BodyLayer(0), 11);
    EXPECT_EQ(BodyLayer(1), 0);
    // The avatar that loses the choice plays its tween back to where it began.
    EXPECT_TRUE(SelectedTween(0).IsBackwards());
    EXPECT_FALSE(screen->Select_Btn->activeSelf());
    EXPECT_TRUE(screen->Buy_Btn->activeSelf());
    EXPECT_TRUE(screen->Purchase_Price->activeSelf());
    EXPECT_EQ(priceText->text, "Price : 300");

    // Anything else, and any press on the UI, picks nothing.
    Tap({0.0f, 0.5f, 3.0f});
    EXPECT_EQ(Pref("Player"), 1);
    GameObject& canvas = Make("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    Frame();
    GameObject& cover = Make("Cover", &canvas);
    RectTransform& rect = cover.AddComponent<RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the image over the whole canvas, so the tap
    // below meets the UI before the avatar behind it. Without the cover it would write 0.
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
    cover.AddComponent<Image>();
    TapAvatar(0);
    EXPECT_EQ(Pref("Player"), 1) << "a press on a button is the button's";
}

TEST_F(CharacterSelectionTest, BuyingTakesThePriceOnceAndUnlocksForGoodTooLittleCashChangesNothing) {
    // One short of the price of 300, the largest balance that must still be refused.
    SetPref("reward", 299);
    MakeScreen();
    TapAvatar(1);
    screen->Purchase();
    EXPECT_TRUE(screen->No_Coins->activeSelf());
    EXPECT_TRUE(screen->No_Coins->GetComponent<Tween>()->IsPlaying());
    EXPECT_EQ(Pref("reward"), 299);
    EXPECT_EQ(Pref("Female"), 0);
    EXPECT_TRUE(screen->Buy_Btn->activeSelf());
    // Well above the avatars, whose boxes end at 1.8, and clear of the crate. It picks nothing, so
    // the female avatar is still the chosen one for the next purchase.
    Tap({0.0f, 3.0f, 0.0f});  // a press anywhere hides the notice
    EXPECT_FALSE(screen->No_Coins->activeSelf());

    SetPref("reward", 300);
    screen->Purchase();
    EXPECT_FALSE(screen->No_Coins->activeSelf());
    EXPECT_EQ(Pref("reward"), 0) << "a balance equal to the price is enough";
    EXPECT_EQ(Pref("Female"), 1);
    EXPECT_FALSE(Avatar(1).GetComponent<Lock_Data>()->Locked);
    EXPECT_TRUE(screen->Select_Btn->activeSelf());
    EXPECT_FALSE(screen->Buy_Btn->activeSelf());
    EXPECT_EQ(screen->Coins->text, "Cash : 0");
    SetPref("reward", 1000);
    // The balance would cover the price again and drop to 700 if the unlocked state were not
    // checked first.
    screen->Purchase();
    EXPECT_EQ(Pref("reward"), 1000) << "a bought avatar is not paid for again";

    // A later visit: the key unlocks it at its start.
    Lock_Data& later = Make("Female").AddComponent<Lock_Data>();
    Frame();
    EXPECT_FALSE(later.Locked);
    EXPECT_EQ(later.Name, "Female");
}

TEST_F(CharacterSelectionTest, SelectAndBackLeaveAfterAPauseWithTheLoadingOverlay) {
    MakeScreen();
    // No avatar has been tapped, yet both animators must get the flag: it is set on every avatar,
    // not just a chosen one.
    screen->Select_Player();
    EXPECT_TRUE(screen->loading->activeSelf());
    for (int i : {0, 1}) EXPECT_TRUE(Avatar(i).GetComponent<Animator>()->GetBool("Selected"));
    // Just short of the pause's end, the old scene must still be active. The wait after it is
    // bounded by real time, since the load runs on a worker.
    Run(2.4f);
    EXPECT_EQ(Scene(), "");
    RunUntil([&] { return !Scene().empty(); });
    EXPECT_EQ(Scene(), "Level_Selection");

    // The first half ended in a scene change, so the set is built anew instead of reusing pointers
    // to the earlier objects.
    MakeScreen();
    screen->Back();
    // Level_Selection is still active at first, so waiting for just a non-empty name would end at
    // once.
    RunUntil([&] { return Scene() == "Main_Menu"; });
    EXPECT_EQ(Scene(), "Main_Menu");
}

}  // namespace
}  // namespace spn::game::test
