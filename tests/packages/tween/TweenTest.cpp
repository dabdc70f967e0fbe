/*
 * Builds tweens in code and checks their timing, their events and the operations that steer them.
 * AddMove gives most tests a linear move of 10 units in one second, and Frames steps 0.02 seconds
 * at a time, so one frame is 0.2 units and 25 frames are 5. Properties are set after the component
 * is added but before the first step or play call, since that is when the tween takes its start.
 * From there the tests step to known frames, pause, reverse, restart or finish the tween, and
 * compare the object's state with the arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "packages/tween/Tween.hpp"
#include "packages/tween/Tweens.hpp"
#include "tests/engine/math/MathExpect.hpp"

namespace spn {
namespace {

using math::test::VecNear;

// Fixed steps keep the arithmetic simple: 50 frames are one second.
void Frames(World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(0.02f);
}

// A linear move along local x from 0 to 10 over one second.
Tween& AddMove(GameObject& object, std::string id = "", float delay = 0.0f) {
    auto& t = object.AddComponent<Tween>();
    t.id = std::move(id);
    t.tweenType = TweenType::LocalMove;
    // Without this the tween would start from the object's own position and not from `from`.
    t.fromCurrent = false;
    t.from = glm::vec3(0.0f);
    t.to = glm::vec3(10.0f, 0.0f, 0.0f);
    t.delay = delay;
    // A straight line lets each test work out the position from the frame count alone.
    t.ease = TweenEase::Linear;
    return t;
}

// The local position: under a moved parent it differs from the world position, which the first
// test relies on.
float X(const GameObject& object) { return object.transform().LocalPosition().x; }

TEST(Tween, MoveWaitsItsDelayThenReachesItsWorldEnd) {
    World world;
    GameObject& rig = world.CreateObject("Rig");
    rig.transform().SetLocalPosition({100, 0, 0});
    GameObject& box = world.CreateObject("Box", &rig.transform());
    Tween& move = AddMove(box, "", 0.5f);
    // The same end points now count in world space. With the parent at 100, world 0 is local -100,
    // which tells the two kinds of move apart.
    move.tweenType = TweenType::Move;
    int started = 0, completed = 0;
    move.onStart.AddListener([&] { ++started; });
    move.onComplete.AddListener([&] { ++completed; });

    Frames(world, 1);
    EXPECT_TRUE(VecNear(box.transform().Position(), glm::vec3(0.0f), 1e-4f)) << "placed at its start at once";
    EXPECT_NEAR(X(box), -100.0f, 1e-4f) << "a world move, under a parent";
    // 24 frames in, or 0.48 seconds: one frame short of the delay.
    Frames(world, 23);
    EXPECT_TRUE(move.IsWaitingDelay());
    EXPECT_EQ(started, 0);
    Frames(world, 1);  // 0.5 s: the delay is over
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(box.transform().Position().x, 0.0f, 1e-3f);
    Frames(world, 25);
    EXPECT_NEAR(box.transform().Position().x, 5.0f, 1e-3f);
    Frames(world, 25);
    EXPECT_NEAR(box.transform().Position().x, 10.0f, 1e-4f);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_FALSE(move.IsPlaying());
    // Further frames after the end must not raise either event again.
    Frames(world, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(started, 1);
}

TEST(Tween, PlayedBackwardsFromItsMiddleReturnsToItsStartInHalfTheTime) {
    World world;
    GameObject& box = world.CreateObject("Box");
    // The delay takes 15 frames, so 15 + 25 frames reach the middle. If the way back waited as
    // well, the box would still be at 5 after one frame.
    Tween& move = AddMove(box, "", 0.3f);  // going back waits no delay
    int rewound = 0;
    move.onRewind.AddListener([&] { ++rewound; });
    Frames(world, 15 + 25);
    ASSERT_NEAR(X(box), 5.0f, 1e-3f);

    move.DOPlayBackwards();
    // One frame back takes 0.2 off the 5 units; 24 frames leave 0.2 and the 25th reaches the
    // start.
    Frames(world, 1);
    EXPECT_NEAR(X(box), 4.8f, 1e-3f);
    Frames(world, 23);
    EXPECT_NEAR(X(box), 0.2f, 1e-3f);
    EXPECT_TRUE(move.IsPlaying());
    Frames(world, 1);  // half a second back
    EXPECT_NEAR(X(box), 0.0f, 1e-5f);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(rewound, 1);

    // onRewind marks an arrival at the start, so a call made there must not raise it a second
    // time.
    move.DOPlayBackwards();  // at its start already: nothing to do
    Frames(world, 5);
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(rewound, 1);

    // Jumps to 10 without stepping, so the return takes 50 frames: 49 leave 0.2 and the last one
    // closes it.
    move.DOComplete();
    move.DOPlayBackwards();  // from the end, the whole second back
    Frames(world, 49);
    EXPECT_GT(X(box), 0.1f);
    Frames(world, 1);
    EXPECT_NEAR(X(box), 0.0f, 1e-5f);
}

TEST(Tween, ByIdReachesOnlyThatIdOnThatObject) {
    World world;
    GameObject& box = world.CreateObject("Box");
    GameObject& other = world.CreateObject("Other");
    Tween& buy = AddMove(box, "buy");
    // `fromCurrent` is left alone here, so the scale grows from the object's own 1 to 2.
    Tween& purchase = box.AddComponent<Tween>();
    purchase.id = "purchase";
    purchase.tweenType = TweenType::Scale;
    purchase.to = 2.0f;  // one number: a uniform scale
    purchase.ease = TweenEase::Linear;
    Tween& otherBuy = AddMove(other, "buy");
    // Ten frames more than the one second these tweens need.
    Frames(world, 60);
    ASSERT_TRUE(buy.IsComplete() && purchase.IsComplete() && otherBuy.IsComplete());

    EXPECT_EQ(Tweens::RestartById(box, "buy"), 1);
    EXPECT_TRUE(buy.IsPlaying());
    // Read before any step: restarting moves the object straight away.
    EXPECT_NEAR(X(box), 0.0f, 1e-5f) << "back at its start at once";
    EXPECT_TRUE(purchase.IsComplete());
    EXPECT_TRUE(VecNear(box.transform().LocalScale(), glm::vec3(2.0f)));
    EXPECT_TRUE(otherBuy.IsComplete()) << "the same id on another object";
    EXPECT_NEAR(X(other), 10.0f, 1e-5f);

    Frames(world, 25);
    EXPECT_EQ(Tweens::PlayBackwardsById(box, "purchase"), 1);
    // \"buy\" has now had 25 + 25 frames since its restart and is done, while \"purchase\" is half
    // way back from 2 to 1.
    Frames(world, 25);
    EXPECT_TRUE(VecNear(box.transform().LocalScale(), glm::vec3(1.5f), 1e-3f));
    EXPECT_NEAR(X(box), 10.0f, 1e-4f) << "\"buy\" ran on forwards";
    EXPECT_TRUE(buy.IsComplete());

    // Two tweens sit on this object; the one on \"Other\" is not counted.
    EXPECT_EQ(Tweens::RestartAll(box), 2);
    EXPECT_TRUE(buy.IsPlaying() && purchase.IsPlaying());

    LogCapture log;
    // An unknown id is no error for the caller: the count is 0 and the log names both the id and
    // the object.
    EXPECT_EQ(Tweens::RestartById(box, "warn"), 0);
    EXPECT_TRUE(log.Contains("no tween \"warn\" on \"Box\""));
}

// One row of the loop test. Frames count from the start of the tween, not from the previous entry,
// and one loop is 50 frames long.
struct LoopCase {
    const char* name;
    TweenLoop loopType;
    int loops;
    std::vector<std::pair<int, float>> framesToX;  // in order; frames off the loop seams
    int endFrame;                                  // 0: it never ends
    float endX;
};

TEST(Tween, LoopsRestartYoyoAndIncrement) {
    // Frame 60 is 10 frames into the second loop: restarting gives 2, a yoyo on its way back 10 -
    // 2 = 8, an incremental one 10 + 2 = 12. A yoyo ends at 0 after an even number of loops and at
    // 10 after an odd one. Frame 510 is in the eleventh loop, which runs forwards, so it gives 2.
    const LoopCase cases[] = {
        {"restart twice", TweenLoop::Restart, 2, {{25, 5}, {60, 2}, {75, 5}}, 100, 10},
        {"yoyo twice", TweenLoop::Yoyo, 2, {{25, 5}, {60, 8}, {90, 2}}, 100, 0},
        {"yoyo three times", TweenLoop::Yoyo, 3, {{60, 8}, {110, 2}}, 150, 10},
        {"incremental twice", TweenLoop::Incremental, 2, {{25, 5}, {60, 12}}, 100, 20},
        {"yoyo without end", TweenLoop::Yoyo, -1, {{25, 5}, {60, 8}, {510, 2}, {560, 8}}, 0, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so no tween or clock carries over.
        World world;
        GameObject& box = world.CreateObject("Box");
        Tween& t = AddMove(box);
        t.loopType = c.loopType;
        t.loops = c.loops;
        int frame = 0;
        for (const auto& [at, x] : c.framesToX) {
            // Steps only the difference, which is why the frames in a row have to rise.
            Frames(world, at - frame);
            frame = at;
            EXPECT_NEAR(X(box), x, 1e-3f) << "at frame " << at;
            EXPECT_TRUE(t.IsPlaying());
        }
        if (c.endFrame == 0) continue;
        // Stops one frame before the end, so that the single step below shows the exact frame of
        // completion.
        Frames(world, c.endFrame - 1 - frame);
        EXPECT_TRUE(t.IsPlaying()) << "a frame before its end";
        Frames(world, 1);
        EXPECT_NEAR(X(box), c.endX, 1e-4f);
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST(Tween, FadesACanvasGroupElseTheGraphicAndWarnsOnceWithoutEither) {
    World world;
    GameObject& panel = world.CreateObject("Panel");
    // The group and the child image are separate targets: the tween lowers the group's alpha and
    // leaves the image's own colour as it was, and only the drawn colour combines them.
    auto& group = panel.AddComponent<CanvasGroup>();
    GameObject& label = world.CreateObject("Label", &panel.transform());
    auto& labelImage = label.AddComponent<Image>();
    Tween& fadeOut = panel.AddComponent<Tween>();
    fadeOut.tweenType = TweenType::Fade;
    fadeOut.to = 0.0f;  // from the group's own alpha
    fadeOut.ease = TweenEase::Linear;

    GameObject& icon = world.CreateObject("Icon");
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.color = {1, 0, 0, 1};
    Tween& fadeIn = icon.AddComponent<Tween>();
    fadeIn.tweenType = TweenType::Fade;
    fadeIn.fromCurrent = false;
    fadeIn.from = glm::vec4(1, 1, 1, 0);  // a colour's alpha: the colour's own channels stay
    fadeIn.to = 1.0f;
    fadeIn.ease = TweenEase::Linear;

    // Capturing starts before the bare object exists, so its warning is caught whenever it comes.
    LogCapture log;
    GameObject& bare = world.CreateObject("Bare");
    bare.AddComponent<Tween>().tweenType = TweenType::Fade;

    Frames(world, 25);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-3f);
    EXPECT_NEAR(labelImage.DrawColor().a, 0.5f, 1e-3f) << "everything below the group";
    EXPECT_FLOAT_EQ(labelImage.color.a, 1.0f);
    // Red stays red although `from` is white: only the alpha is taken from it.
    EXPECT_TRUE(VecNear(iconImage.color, glm::vec4(1, 0, 0, 0.5f), 1e-3f));
    Frames(world, 25);
    EXPECT_NEAR(group.alpha, 0.0f, 1e-5f);
    EXPECT_NEAR(iconImage.color.a, 1.0f, 1e-5f);
    // 50 frames have run by now, so a warning given per frame would be counted many times.
    EXPECT_EQ(log.Count("on \"Bare\": a Fade tween needs a CanvasGroup"), 1u);
}

TEST(Tween, TimeScaleZeroFreezesItUnlessItIgnoresTheTimeScale) {
    World world;
    GameObject& scaledBox = world.CreateObject("Scaled");
    GameObject& realBox = world.CreateObject("Real");
    Tween& scaled = AddMove(scaledBox);
    AddMove(realBox).ignoreTimeScale = true;
    world.time.timeScale = 0.0f;
    Frames(world, 25);
    EXPECT_NEAR(X(scaledBox), 0.0f, 1e-5f);
    // Frozen is not paused: the tween still counts as playing and goes on once time runs again.
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_NEAR(X(realBox), 5.0f, 1e-3f);
    world.time.timeScale = 1.0f;
    // The scaled tween has now had 25 moving frames and the real-time one 50.
    Frames(world, 25);
    EXPECT_NEAR(X(scaledBox), 5.0f, 1e-3f);
    EXPECT_NEAR(X(realBox), 10.0f, 1e-4f);
}

TEST(Tween, OperationsFromCode) {
    World world;
    GameObject& box = world.CreateObject("Box");
    box.transform().SetLocalPosition({3, 0, 0});
    Tween& t = AddMove(box, "", 1.0f);
    // The box starts at 3 and the tween at 0, so any early touch by the tween would show.
    t.autoPlay = false;
    int completed = 0;
    t.onComplete.AddListener([&] { ++completed; });
    Frames(world, 10);
    EXPECT_NEAR(X(box), 3.0f, 1e-5f) << "not played: untouched";
    EXPECT_FALSE(t.IsPlaying());

    t.DOPlay();  // a first play: from the start, with the delay
    EXPECT_NEAR(X(box), 0.0f, 1e-5f);
    // 10 frames are 0.2 of the 1 second delay.
    Frames(world, 10);
    EXPECT_TRUE(t.IsWaitingDelay());
    Tweens::SetDelay(box, 0.0f);  // cuts the wait short: it moves from the next frame
    Frames(world, 1);
    EXPECT_NEAR(X(box), 0.2f, 1e-3f);
    // 1 + 24 frames of movement make 5 units, where the pause then holds it.
    Frames(world, 24);
    t.DOPause();
    Frames(world, 10);
    EXPECT_NEAR(X(box), 5.0f, 1e-3f);
    // After a pause DOPlay goes on from where it stood, unlike the first call, which began at the
    // start: 5 + 5 * 0.2 = 6.
    t.DOPlay();
    Frames(world, 5);
    EXPECT_NEAR(X(box), 6.0f, 1e-3f);

    box.SetActive(false);  // an inactive object's tween holds still
    Frames(world, 10);
    box.SetActive(true);
    Frames(world, 5);
    EXPECT_NEAR(X(box), 7.0f, 1e-3f);

    // Five frames back and five forwards cancel out: 7, 6, 7.
    t.DOPlayBackwards();
    Frames(world, 5);
    t.DOPlayForward();
    Frames(world, 5);
    EXPECT_NEAR(X(box), 7.0f, 1e-3f);

    t.DOComplete();
    EXPECT_NEAR(X(box), 10.0f, 1e-5f);
    EXPECT_EQ(completed, 1);
    t.DOComplete();
    // Playing a finished tween does not run it again, so the completion count stays at one.
    t.DOPlay();
    EXPECT_EQ(completed, 1) << "complete already";

    t.DORewind();
    EXPECT_NEAR(X(box), 0.0f, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());
    // The delay was cut to zero earlier, so it is set again to show that a restart honours it.
    t.SetDelay(0.5f);
    t.DORestart();
    Frames(world, 25);
    EXPECT_NEAR(X(box), 0.0f, 1e-3f) << "a restart waits the delay";
    Frames(world, 25);
    EXPECT_NEAR(X(box), 5.0f, 1e-3f);
}

// For a punch, `to` is the strength of the swing and not the end value: from a scale of 2 it
// swings to both sides and comes back to 2.
TEST(Tween, PunchScaleSwingsAroundItsStartAndSettlesThere) {
    World world;
    GameObject& button = world.CreateObject("Button");
    button.transform().SetLocalScale(glm::vec3(2.0f));
    Tween& punch = button.AddComponent<Tween>();
    punch.tweenType = TweenType::PunchScale;
    punch.to = glm::vec3(0.5f);
    // Starting values outside the range of the swing, so the first sample replaces both.
    float largest = 0.0f, smallest = 10.0f;
    // Stops one frame short of the one second, so the final settling is checked on its own step
    // below.
    for (int i = 0; i < 49; ++i) {
        Frames(world, 1);
        largest = std::max(largest, button.transform().LocalScale().x);
        smallest = std::min(smallest, button.transform().LocalScale().x);
    }
    EXPECT_GT(largest, 2.3f);
    EXPECT_LT(smallest, 1.8f);
    Frames(world, 1);
    EXPECT_TRUE(punch.IsComplete());
    EXPECT_TRUE(VecNear(button.transform().LocalScale(), glm::vec3(2.0f)));
}

}  // namespace
}  // namespace spn
