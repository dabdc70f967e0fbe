#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SceneFixture.hpp"
#include "engine/log/Log.hpp"

namespace spn::scene_test {
namespace {

using AsyncSceneLoadTest = SceneFixture;

// Steps frames until the load is prepared (the worker is done) or done; bounded by a wall-clock
// time generous enough for a loaded machine, where the worker thread may wait its turn.
void StepUntilPrepared(World& world, const AsyncSceneLoad& load) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (load.progress() < 0.9f && !load.isDone() && std::chrono::steady_clock::now() < deadline) {
        world.Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    world.Step(0.02f);
}

// Steps frames until the load is done, bounded as above. A broken file's worker may report
// 0.9 before it has found the fault, so such a load is waited for to its end.
void StepUntilDone(World& world, const AsyncSceneLoad& load) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!load.isDone() && std::chrono::steady_clock::now() < deadline) {
        world.Step(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST_F(AsyncSceneLoadTest, HeldActivationWaitsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    auto load = scenes.LoadSceneAsync("GamePlay");
    ASSERT_TRUE(load);
    EXPECT_TRUE(load->allowSceneActivation);
    load->allowSceneActivation = false;
    StepUntilPrepared(world, *load);

    for (int i = 0; i < 5; ++i) world.Step(0.02f);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
    EXPECT_NE(Find("Menu"), nullptr);
    EXPECT_EQ(Find("First"), nullptr);

    load->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");
    EXPECT_EQ(Find("Menu"), nullptr);
    EXPECT_NE(Find("Music"), nullptr);  // marked to survive loads
    EXPECT_NE(Find("First"), nullptr);
}

TEST_F(AsyncSceneLoadTest, AnAllowedLoadTakesOverOnceReady) {
    auto load = scenes.LoadSceneAsync("Main_Menu");
    ASSERT_TRUE(load);
    StepUntilPrepared(world, *load);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
}

TEST_F(AsyncSceneLoadTest, ABrokenFileEndsTheLoadAndKeepsTheScene) {
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    LogCapture log;
    auto load = scenes.LoadSceneAsync("Broken");
    ASSERT_TRUE(load);
    StepUntilDone(world, *load);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(log.Contains("scenes/broken.json:4: Holder.count"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
    EXPECT_NE(Find("Menu"), nullptr);
}

// With frames of a fixed length a load takes no game time: the first frame after it is asked
// for finds it prepared (and done, when allowed), however slow the worker; a broken file ends
// as failed in that frame too.
TEST_F(AsyncSceneLoadTest, LockstepLoadsAreReadyInTheNextFrame) {
    scenes.SetLockstepLoads(true);
    ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
    auto held = scenes.LoadSceneAsync("Gameplay");
    held->allowSceneActivation = false;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(held->progress(), 0.9f);
    held->allowSceneActivation = true;
    world.Step(0.02f);
    EXPECT_TRUE(held->isDone());
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");

    LogCapture log;
    auto broken = scenes.LoadSceneAsync("Broken");
    world.Step(0.02f);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(scenes.ActiveSceneName(), "Gameplay");
}

// A direct load wins over a held one, whether that one is prepared yet or not: the held load
// ends dropped and never replaces the scene, even once allowed.
TEST_F(AsyncSceneLoadTest, ADirectLoadDropsAHeldOne) {
    for (bool preparedFirst : {true, false}) {
        SCOPED_TRACE(preparedFirst ? "prepared before the direct load" : "dropped while preparing");
        ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
        auto held = scenes.LoadSceneAsync("Gameplay");
        held->allowSceneActivation = false;
        if (preparedFirst) StepUntilPrepared(world, *held);
        EXPECT_FALSE(held->isDone());
        LogCapture log;
        ASSERT_TRUE(scenes.LoadScene("Main_Menu"));
        EXPECT_TRUE(held->isDone());
        EXPECT_TRUE(held->dropped());
        EXPECT_FALSE(held->failed());
        EXPECT_TRUE(log.Contains("scene load of Gameplay dropped: Main_Menu was loaded directly"));
        held->allowSceneActivation = true;
        StepUntilPrepared(world, *held);
        for (int i = 0; i < 5; ++i) world.Step(0.02f);
        EXPECT_EQ(scenes.ActiveSceneName(), "Main_Menu");
        EXPECT_EQ(Find("First"), nullptr);
    }
}

}  // namespace
}  // namespace spn::scene_test
