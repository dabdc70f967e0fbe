#include "game/tasks/HighLigher.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/tasks/Swip.hpp"
#include "packages/highlight/Highlighter.hpp"
#include "tests/game/tasks/FingerScript.hpp"

namespace spn::game::test {
namespace {

// Three task objects, each with a highlight, a renderer and a swipe reader counting its up
// swipes, and one more that only appears later; the highlighter starts with them.
class HighLigherTest : public ::testing::Test {
protected:
    struct Task {
        Highlighter* highlight = nullptr;
        Swip* swip = nullptr;
        MeshRenderer* renderer = nullptr;
        EventCount ups;
    };

    void SetUp() override {
        LogToStderr(false);
        for (const char* name : {"Plug", "Filter", "Cap", "Late"}) {
            GameObject& go = world.CreateObject(name);
            Task& t = tasks.emplace_back();
            t.highlight = &go.AddComponent<Highlighter>();
            t.renderer = &go.AddComponent<MeshRenderer>();
            t.swip = &go.AddComponent<Swip>();
            t.swip->Up_Swipe = true;
        }
        for (Task& t : tasks) t.ups.Listen(t.swip->UpSwipe_Event);
        tasks[3].highlight->gameObject().SetActive(false);
        for (Task& t : tasks) t.highlight->On();
        highlighter = &world.CreateObject("HighLigher").AddComponent<HighLigher>();
        world.Step(kFrame);
    }
    void TearDown() override { LogToStderr(true); }

    // Which of the tasks glow and which read swipes.
    std::vector<bool> Glowing() const {
        std::vector<bool> out;
        for (const Task& t : tasks) out.push_back(t.highlight->IsHighlighted() && t.renderer->highlighted);
        return out;
    }
    std::vector<bool> Armed() const {
        std::vector<bool> out;
        for (const Task& t : tasks) out.push_back(t.swip->enabled());
        return out;
    }
    void SwipeUp() { Stroke(world, {640, 100}, {640, 600}); }

    World world;
    std::vector<Task> tasks;
    HighLigher* highlighter = nullptr;
};

TEST_F(HighLigherTest, AtTheStartNothingGlowsAndNoSwipeCounts) {
    EXPECT_EQ(highlighter->highLight.size(), 3u);  // the objects active at the start
    EXPECT_EQ(highlighter->swiper.size(), 3u);
    EXPECT_EQ(Glowing(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Armed(), (std::vector<bool>{false, false, false, true}));  // the late one was not found
    SwipeUp();
    EXPECT_EQ(tasks[0].ups.calls + tasks[1].ups.calls + tasks[2].ups.calls, 0);
}

TEST_F(HighLigherTest, OneObjectGlowsAndOneGestureCountsAtATime) {
    // Wired as a level wires it: each step's event names the next object.
    SceneEvent nextStep;
    nextStep.AddPersistentListener(Ref<Object>(highlighter), "GetHighter", Ref<Object>(tasks[1].highlight));
    nextStep.AddPersistentListener(Ref<Object>(highlighter), "SwipeHandler", Ref<Object>(&tasks[1].swip->gameObject()));
    highlighter->GetHighter(tasks[0].highlight);
    highlighter->SwipeHandler(tasks[0].swip);
    world.Step(kFrame);
    EXPECT_EQ(Glowing(), (std::vector<bool>{true, false, false, false}));
    SwipeUp();
    EXPECT_EQ(tasks[0].ups.calls, 1);

    nextStep.Invoke();
    world.Step(kFrame);
    EXPECT_EQ(Glowing(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(Armed(), (std::vector<bool>{false, true, false, true}));
    SwipeUp();
    EXPECT_EQ(tasks[0].ups.calls, 1);
    EXPECT_EQ(tasks[1].ups.calls, 1);

    highlighter->GetHighter(nullptr);  // a missing reference switches all off and picks none
    EXPECT_EQ(Glowing(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(HighLigherTest, ObjectsShownAfterTheStartJoinOnTheNextSearch) {
    Task& late = tasks[3];
    late.highlight->gameObject().SetActive(true);
    highlighter->SwipeHandler(tasks[0].swip);
    EXPECT_TRUE(late.swip->enabled());  // not in the arrays, so left as it was

    highlighter->DeactivateScripts();
    EXPECT_EQ(highlighter->swiper.size(), 4u);
    EXPECT_EQ(Armed(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Glowing(), (std::vector<bool>{false, false, false, false}));

    // A reader on an object that is hidden now is still armed, ready for when it shows.
    late.highlight->gameObject().SetActive(false);
    highlighter->SwipeHandler(late.swip);
    EXPECT_TRUE(late.swip->enabled());
}

}  // namespace
}  // namespace spn::game::test
