#include "game/tasks/Swip.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "tests/game/tasks/FingerScript.hpp"

namespace spn::game::test {
namespace {

// A swipe reader on a 1920x1080 phone screen (a drag distance of 162 pixels), counting its events.
class SwipTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogToStderr(false);
        world.recordingPlatform().screenSize = {1920, 1080};
        swip = &world.CreateObject("Plug").AddComponent<Swip>();
        swip->Up_Swipe = true;
        swip->Down_Swipe = true;
        up.Listen(swip->UpSwipe_Event);
        down.Listen(swip->Down_Swipe_Event);
        downEnd.Listen(swip->DownSwipeEnd_Event);
        world.Step(kFrame);
    }
    void TearDown() override { LogToStderr(true); }

    void Stroke(glm::vec2 from, glm::vec2 to, int finger = 0) { test::Stroke(world, from, to, finger); }

    // The gesture notes logged since the last call.
    std::vector<std::string> Notes() {
        std::vector<std::string> lines = log.Lines();
        std::vector<std::string> out(lines.begin() + static_cast<long>(seen), lines.end());
        seen = lines.size();
        return out;
    }

    LogCapture log;
    size_t seen = 0;
    World world;
    Swip* swip = nullptr;
    EventCount up, down, downEnd;
};

TEST_F(SwipTest, TheDragDistanceIsFifteenPercentOfTheScreenHeightInWholePixels) {
    EXPECT_EQ(swip->dragDistance, 162.0f);
    World other;
    other.recordingPlatform().screenSize = {800, 1001};
    Swip& s = other.CreateObject("Plug").AddComponent<Swip>();
    other.Step(kFrame);
    EXPECT_EQ(s.dragDistance, 150.0f);
}

TEST_F(SwipTest, AStrokeIsATapOrASwipeByItsLongerTravelPastTheDragDistance) {
    struct Case {
        glm::vec2 from, to;
        const char* note;
        int up, down;
    };
    const Case cases[] = {
        {{500, 300}, {500, 462}, "Tap", 0, 0},  // exactly the drag distance
        {{500, 300}, {500, 463}, "Up Swipe", 1, 0},
        {{500, 463}, {500, 300}, "Down Swipe", 0, 1},
        {{500, 300}, {662, 300}, "Tap", 0, 0},
        {{500, 300}, {663, 350}, "Right Swipe", 0, 0},  // horizontal swipes have no action
        {{663, 300}, {500, 250}, "Left Swipe", 0, 0},
        {{500, 300}, {700, 500}, "Up Swipe", 1, 0},  // dx equal to dy counts as vertical
        {{500, 300}, {510, 305}, "Tap", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        up.calls = down.calls = downEnd.calls = 0;
        Stroke(c.from, c.to);
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
        EXPECT_EQ(up.calls, c.up);
        EXPECT_EQ(down.calls, c.down);
        EXPECT_EQ(downEnd.calls, 0);
        EXPECT_EQ(swip->fp, glm::vec3(c.from, 0.0f));
        EXPECT_EQ(swip->lp, glm::vec3(c.to, 0.0f));
    }
}

TEST_F(SwipTest, TheFlagsGateTheSwipesButNotTheKeys) {
    swip->Up_Swipe = false;
    Stroke({500, 100}, {500, 600});
    EXPECT_EQ(Notes(), std::vector<std::string>{"Up Swipe"});
    EXPECT_EQ(up.calls, 0);

    swip->IsSwipeDown(false);
    Stroke({500, 600}, {500, 100});
    EXPECT_EQ(Notes(), std::vector<std::string>{"Down Swipe"});
    EXPECT_EQ(down.calls, 0);
    EXPECT_EQ(downEnd.calls, 1);  // a down swipe always fires one of its two events

    // Space is the up action and keypad Enter the down action, whatever the flags say.
    for (KeyCode key : {KeyCode::Space, KeyCode::KeypadEnter}) {
        world.input().QueueKey(key, true);
        world.Step(kFrame);
        world.Step(kFrame);  // held: fires once
        world.input().QueueKey(key, false);
        world.Step(kFrame);
    }
    EXPECT_EQ(up.calls, 1);
    EXPECT_EQ(down.calls, 1);
    EXPECT_EQ(downEnd.calls, 1);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(SwipTest, AStoppedLevelTakesNoStrokeNorKeyAndDropsAStrokeBegunBeforeIt) {
    world.time.timeScale = 0.0f;
    Stroke({500, 100}, {500, 700});
    world.input().QueueKey(KeyCode::Space, true);
    world.Step(kFrame);
    world.input().QueueKey(KeyCode::Space, false);
    world.Step(kFrame);
    EXPECT_EQ(up.calls, 0);
    EXPECT_TRUE(Notes().empty());

    // A finger that landed before the stop and lifts after it makes no gesture either.
    using P = TouchPhase;
    world.time.timeScale = 1.0f;
    PlayFingers(world, {{{0, {500, 700}, P::Began}}});
    world.time.timeScale = 0.0f;
    PlayFingers(world, {{{0, {500, 400}, P::Moved}}});
    world.time.timeScale = 1.0f;
    PlayFingers(world, {{{0, {500, 100}, P::Ended}}, {}});
    EXPECT_EQ(down.calls, 0);
    EXPECT_TRUE(Notes().empty());

    Stroke({500, 100}, {500, 700});
    EXPECT_EQ(up.calls, 1);
}

TEST_F(SwipTest, OnlyAFingerAloneFromLandingToLiftingMakesAGesture) {
    using P = TouchPhase;
    // A pinch: nothing while two fingers touch, and nothing when the last one lifts after.
    PlayFingers(world, {{{0, {500, 100}, P::Began}},
                        {{1, {900, 100}, P::Began}},
                        {{0, {500, 700}, P::Moved}, {1, {900, 700}, P::Moved}},
                        {{1, {900, 700}, P::Ended}},
                        {{0, {500, 700}, P::Ended}},
                        {}});
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(up.calls, 0);

    // A finger that landed beside another never pairs with an older touch's start.
    Stroke({500, 300}, {510, 300});  // a tap leaves its start behind
    EXPECT_EQ(Notes(), std::vector<std::string>{"Tap"});
    PlayFingers(world, {{{0, {100, 900}, P::Began}},
                        {{1, {500, 900}, P::Began}},
                        {{0, {100, 900}, P::Ended}},
                        {},
                        {{1, {500, 900}, P::Ended}},
                        {}});
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(up.calls, 0);

    // The next lone stroke reads as usual.
    Stroke({500, 100}, {500, 600}, 3);
    EXPECT_EQ(Notes(), std::vector<std::string>{"Up Swipe"});
}

TEST_F(SwipTest, OnADesktopTheLeftMouseButtonIsTheFinger) {
    Input& input = world.input();
    input.QueueMouseMove({500, 600});
    input.QueueMouseButton(0, true);
    world.Step(kFrame);
    input.QueueMouseMove({500, 400});
    world.Step(kFrame);
    input.QueueMouseMove({500, 100});
    input.QueueMouseButton(0, false);
    world.Step(kFrame);
    EXPECT_EQ(Notes(), std::vector<std::string>{"Down Swipe"});
    EXPECT_EQ(down.calls, 1);

    // The other buttons do not swipe.
    input.QueueMouseButton(1, true);
    world.Step(kFrame);
    input.QueueMouseMove({500, 700});
    input.QueueMouseButton(1, false);
    world.Step(kFrame);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(SwipTest, ADisabledReaderHearsNothing) {
    swip->SetEnabled(false);
    Stroke({500, 100}, {500, 600});
    world.input().QueueKey(KeyCode::Space, true);
    world.Step(kFrame);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(up.calls, 0);
}

}  // namespace
}  // namespace spn::game::test
