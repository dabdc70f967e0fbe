/*
 * Checks the game manager as the hub of a gameplay scene. Components put their Init on its list as
 * they wake and its start runs the list; their ticks are registered with it and called each frame
 * while it is active. Further tests cover the chosen avatar with its props and cutscene doubles,
 * and the operations that scene events call by name through the reflection registry. The typed
 * suites run one body over several managers to check which instance is stored and whether Init is
 * listed. Scenes are mostly built with activation held back, so that flags and creation order are
 * settled before anything wakes.
 */
#include "game/core/GameManager.hpp"

#include <type_traits>

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "game/core/Fading.hpp"
#include "game/core/Timer.hpp"
#include "game/core/TimelineManager.hpp"
#include "tests/game/GameFixture.hpp"

namespace spn::game::test {
namespace {

using InitEntry = GameManager::m_InitAll::Entry;

// The framework parts a gameplay scene is built from, in the order a test creates them.
enum class Part { Manager, Cameras, Hud, Activities };

// The parameter is one order of creating the four parts. The init list must follow it with the
// manager left out: Activities, Hud, Cameras, Manager gives the Inits of the activity manager, the
// HUD and the camera manager.
class StartUpOrder : public GameFixture, public ::testing::WithParamInterface<std::vector<Part>> {
protected:
    void Build(Part part) {
        switch (part) {
            case Part::Manager: MakeGameManager(); break;
            case Part::Cameras: MakeCameraManager(); break;
            case Part::Hud: MakeHud(); break;
            case Part::Activities: MakeActivities(); break;
        }
    }
    // The init entry a part puts on the list, if any.
    std::vector<InitEntry> EntriesOf(Part part) const {
        // An entry pairs an object with a member function, so the part must have been built before
        // its pointer is read here. The manager has no entry because it runs the list.
        switch (part) {
            case Part::Cameras: return {InitEntry(cameras, &CameraManager::Init)};
            case Part::Hud: return {InitEntry(hud, &UIManager::Init)};
            case Part::Activities: return {InitEntry(manager, &ActivityManager::Init)};
            case Part::Manager: break;
        }
        return {};
    }
};

TEST_P(StartUpOrder, EveryInitIsListedInCreationOrderAndRunsOnceAtTheManagersStart) {
    const std::vector<Part>& order = GetParam();
    world.SuspendActivation();
    // With activation held back, parts created before the manager still find it when they wake and
    // get onto its list.
    for (Part part : order) Build(part);
    world.ResumeActivation();
    // Zero lets the start event fire within the short run below; this is still in time because no
    // start has run yet.
    activities[0]->OnInitDelayTimer = 0.0f;
    EventCount started;
    started.Listen(activities[0]->OnInit);

    std::vector<InitEntry> expected;
    for (Part part : order)
        for (const InitEntry& entry : EntriesOf(part)) expected.push_back(entry);
    // Comparing whole lists checks the order and rules out a second entry for the same part.
    EXPECT_EQ(gm->m_InitAllBehavior, GameManager::m_InitAll(expected));
    // Nothing has been set up before the manager starts.
    EXPECT_FALSE(activities[0]->gameObject().activeSelf());
    EXPECT_TRUE(cameras->CameraAnimators.empty());

    Run(0.2f);
    EXPECT_EQ(world.time.targetFrameRate, 60);
    EXPECT_EQ(gm->Controller.Get(), controller);
    EXPECT_EQ(controller->m_Cam.Get(), &brain->transform()) << "moves go by the camera's heading";
    // Each Init ran once: the camera manager's appends the rig's animator each time it runs.
    ASSERT_EQ(cameras->CameraAnimators.size(), 1u);
    EXPECT_EQ(cameras->CameraAnimators[0].Get(), freeLookAnimator);
    EXPECT_FLOAT_EQ(camera->layerCullDistances[11], 35.0f);
    EXPECT_EQ(hud->gameManager.Get(), gm);
    EXPECT_TRUE(activities[0]->gameObject().activeSelf());
    for (size_t i = 1; i < activities.size(); ++i) EXPECT_FALSE(activities[i]->gameObject().activeSelf()) << i;
    EXPECT_EQ(manager->currentActivity.Get(), activities[0]);
    EXPECT_EQ(started.calls, 1);
    // The list is never cleared.
    EXPECT_EQ(gm->m_InitAllBehavior.size(), 3u);

    // Every per-frame component registered its tick once.
    EXPECT_EQ(gm->m_TickUpdate.size(), 3u);
    // Together with the size of three this leaves no room for a tick of the activity manager or
    // for a duplicate.
    EXPECT_TRUE(gm->m_TickUpdate.Contains({cameras, &CameraManager::TickUpdate}));
    EXPECT_TRUE(gm->m_TickUpdate.Contains({hud, &UIManager::TickUpdate}));
    EXPECT_TRUE(gm->m_TickUpdate.Contains({controller, &ControllerInputManager::TickUpdate}));
}

// The manager comes first, last and second, so parts wake both before and after it.
INSTANTIATE_TEST_SUITE_P(GameManager, StartUpOrder,
                         ::testing::Values(std::vector{Part::Manager, Part::Cameras, Part::Hud, Part::Activities},
                                           std::vector{Part::Activities, Part::Hud, Part::Cameras, Part::Manager},
                                           std::vector{Part::Hud, Part::Manager, Part::Activities, Part::Cameras}));

using GameManagerTest = GameFixture;

TEST_F(GameManagerTest, ComponentsOffTheInitListInitAtTheirOwnStart) {
    world.SuspendActivation();
    MakeActivities();
    MakeHud();
    MakeCameraManager();
    // Cleared before activation resumes, because a component decides at waking whether to put its
    // Init on the list.
    for (bool* flag : {&manager->InitFromGameManager, &hud->InitFromGameManager, &cameras->InitFromGameManager})
        *flag = false;
    MakeGameManager();
    world.ResumeActivation();
    EXPECT_TRUE(gm->m_InitAllBehavior.empty());

    world.Step(kFrame);
    // With nothing on the list, start-up still sets the frame rate and finds the controller.
    EXPECT_EQ(world.time.targetFrameRate, 60);
    EXPECT_EQ(gm->Controller.Get(), controller);
    EXPECT_EQ(cameras->CameraAnimators.size(), 1u);
    EXPECT_EQ(hud->gameManager.Get(), gm);
    EXPECT_EQ(manager->currentActivity.Get(), activities[0]);
}

TEST_F(GameManagerTest, TicksFollowEnablingAndDisabling) {
    LoadGameplay();
    world.Step(kFrame);
    CanvasGroup& indicators = *hud->HUDIndicatorGroup;
    // Each tick of the HUD moves its indicators 0.02 towards full alpha.
    auto ticksOver = [&](int frames) {
        // Starting from 0, one tick gives 0.02 and two give 0.04, so dividing by 0.02 counts the
        // ticks; rounding takes up the float error. The count holds only while the alpha stays
        // below full, that is for fewer than 50 ticks.
        indicators.alpha = 0.0f;
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
        return static_cast<int>(std::lround(indicators.alpha / kFrame));
    };
    EXPECT_EQ(ticksOver(1), 1);

    hud->SetEnabled(false);
    EXPECT_EQ(ticksOver(3), 0);
    hud->SetEnabled(true);
    EXPECT_EQ(ticksOver(1), 1);

    // Off and on again between two frames: called once in the next frame, registered once.
    hud->SetEnabled(false);
    hud->SetEnabled(true);
    EXPECT_EQ(ticksOver(1), 1);
    EXPECT_EQ(gm->m_TickUpdate.size(), 3u);

    // Registered twice: called twice a frame; one removal takes one registration away.
    hud->AddUpdate();
    EXPECT_EQ(ticksOver(1), 2);
    // Registrations are not merged, so each extra AddUpdate needs its own RemoveUpdate or the
    // component goes on ticking twice a frame.
    hud->RemoveUpdate();
    EXPECT_EQ(ticksOver(1), 1);

    // The manager ticks only while its object is active.
    gm->gameObject().SetActive(false);
    EXPECT_EQ(ticksOver(2), 0);
    // The registrations outlast the inactive spell: nothing registers again here, yet the HUD
    // ticks once.
    gm->gameObject().SetActive(true);
    EXPECT_EQ(ticksOver(1), 1);

    // At teardown the manager may go first; unregistering then does nothing.
    world.Destroy(gm->gameObject());
    world.Step(kFrame);
    hud->SetEnabled(false);
    world.Step(kFrame);
}

TEST_F(GameManagerTest, TheRigTakesTheAvatarChosenOnTheSelectionScreen) {
    struct Case {
        int chosen;  // "Player"; -2 for never written
        int shown;
        bool logged;
    };
    // -2 marks the unwritten preference because -1 is itself a bad index to try. It comes first,
    // as the loop does not remove the preference once written. With two avatars, 5 and -1 both
    // fall back to avatar 0 and log it.
    const Case cases[] = {{-2, 0, false}, {0, 0, false}, {1, 1, false}, {5, 0, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Player " << c.chosen);
        world.UnloadScene(world.activeSceneId());
        if (c.chosen != -2) SetPref("Player", c.chosen);
        LogCapture log;
        Load({[&] { MakeGameManager(); }});
        world.Step(kFrame);

        // "Player" holds the choice made on the selection screen and "player" the copy the scene
        // works from. The copy is taken as it is, so a bad 5 stays 5 in both while avatar 0 is
        // shown.
        EXPECT_EQ(Pref("player"), c.chosen == -2 ? 0 : c.chosen);
        EXPECT_EQ(Pref("Player"), c.chosen == -2 ? 0 : c.chosen);
        const int other = 1 - c.shown;
        EXPECT_TRUE(variants[c.shown]->activeSelf());
        EXPECT_FALSE(variants[other]->activeSelf());
        EXPECT_EQ(rig->controller, variants[c.shown]->GetComponent<Animator>()->controller);
        EXPECT_EQ(rig->avatar, variants[c.shown]->GetComponent<Animator>()->avatar);
        EXPECT_EQ(gm->props.Get(), variantProps[c.shown]);
        EXPECT_FALSE(doubles[c.shown]->activeSelf());
        EXPECT_TRUE(doubles[other]->activeSelf());
        EXPECT_TRUE(rig->gameObject().activeSelf());
        EXPECT_TRUE(gm->env->activeSelf());
        EXPECT_EQ(log.Contains("no avatar " + std::to_string(c.chosen) + " under the player rig; showing avatar 0"),
                  c.logged);
    }
}

TEST_F(GameManagerTest, SetPlayerIndexShowsOnlyAfterTheNextSwitchAndTheNextLoadUndoesIt) {
    Load({[&] { MakeGameManager(); }});
    world.Step(kFrame);
    Animator& male = *variants[0]->GetComponent<Animator>();
    Animator& female = *variants[1]->GetComponent<Animator>();

    // Writes only the working copy "player"; the step below shows that no frame picks the change
    // up before SwitchAnimator applies it.
    gm->SetPlayerIndex(1);
    EXPECT_EQ(Pref("player"), 1);
    EXPECT_EQ(Pref("Player"), 0);
    world.Step(kFrame);
    EXPECT_EQ(rig->controller, male.controller);
    EXPECT_EQ(gm->props.Get(), variantProps[0]);
    EXPECT_FALSE(variants[1]->activeSelf());

    gm->SwitchAnimator();
    EXPECT_EQ(rig->controller, female.controller);
    EXPECT_EQ(rig->avatar, female.avatar);
    EXPECT_EQ(gm->props.Get(), variantProps[1]);
    EXPECT_TRUE(variants[1]->activeSelf());
    EXPECT_FALSE(doubles[1]->activeSelf());

    // The next gameplay scene copies "Player" again.
    world.UnloadScene(world.activeSceneId());
    Load({[&] { MakeGameManager(); }});
    // "Player" was still 0, so loading overwrites the 1 that SetPlayerIndex had put into "player".
    EXPECT_EQ(Pref("player"), 0);
    EXPECT_TRUE(variants[0]->activeSelf());
}

TEST_F(GameManagerTest, PropsAndCutsceneDoublesFollowTheActiveAvatar) {
    Load({[&] { MakeGameManager(); }});
    world.Step(kFrame);
    auto propActive = [&](int variant, int prop) { return variantProps[variant]->props[prop]->activeSelf(); };

    // Props belong to an avatar: the index is looked up in the set of the active one, and the
    // other avatar's props stay as they are.
    gm->ActivateProps(1);
    EXPECT_TRUE(propActive(0, 1));
    EXPECT_FALSE(propActive(0, 0));
    EXPECT_FALSE(propActive(1, 1));
    gm->ActivateProps(2);  // no such prop: nothing happens
    gm->DeactivateProps(-1);
    gm->DeactivateProps(1);
    EXPECT_FALSE(propActive(0, 1));

    // The avatar and its double trade places for a cutscene and trade back afterwards, so one of
    // the two is visible at a time.
    gm->CharacterForTimeline();
    EXPECT_TRUE(doubles[0]->activeSelf());
    EXPECT_FALSE(variants[0]->activeSelf());
    gm->CharacterAfterTimeline();
    EXPECT_FALSE(doubles[0]->activeSelf());
    EXPECT_TRUE(variants[0]->activeSelf());

    // After a switch the same calls must act on avatar 1's props and double, with nothing held
    // over from avatar 0.
    gm->SetPlayerIndex(1);
    gm->SwitchAnimator();
    gm->ActivateProps(0);
    EXPECT_TRUE(propActive(1, 0));
    EXPECT_FALSE(propActive(0, 0));
    gm->CharacterForTimeline();
    EXPECT_TRUE(doubles[1]->activeSelf());
    EXPECT_FALSE(variants[1]->activeSelf());
    gm->CharacterAfterTimeline();
    EXPECT_FALSE(doubles[1]->activeSelf());
    EXPECT_TRUE(variants[1]->activeSelf());
}

TEST_F(GameManagerTest, ServicesToSceneEvents) {
    // Set before the game manager exists, which takes the value over into Mobile during start-up.
    world.recordingPlatform().mobile = true;
    Load({[&] { MakeGameManager(); }});
    world.Step(kFrame);
    EXPECT_TRUE(gm->Mobile);

    gm->SetControlls(false);
    EXPECT_FALSE(controller->CanControl);
    gm->SetControlls(true);
    EXPECT_TRUE(controller->CanControl);

    GameObject& spot = world.CreateObject("Spot");
    spot.transform().SetPositionAndRotation({3.0f, 0.5f, -2.0f}, glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    gm->SetPlayerPosition(&spot.transform());
    EXPECT_NEAR(glm::distance(rig->transform().Position(), glm::vec3(3.0f, 0.5f, -2.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(rig->transform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    gm->SetPlayerPosition(nullptr);  // a missing reference does nothing

    gm->TimeScale(0.5f);
    EXPECT_FLOAT_EQ(world.time.timeScale, 0.5f);

    LogCapture log;
    gm->AnalyticsLog("Reached the lift");
    EXPECT_TRUE(log.Contains("Reached the lift"));
}

// Scene events and cutscene signals reach these operations by name, with a constant of this kind.
TEST(SceneEventTargets, TheFrameworkOperationsAreThereUnderTheirNames) {
    using K = ArgumentKind;
    struct Case {
        const char* type;
        const char* operation;
        ArgumentKind argument;
    };
    // These names, odd spellings included, are what scene data refers to, so renaming an operation
    // breaks the lookup. NexActivityUnlock and ActivityComplete are listed twice, since each
    // overload is found by its argument kind.
    const Case cases[] = {
        {"GameManager", "SwitchAnimator", K::None},     {"GameManager", "SetPlayerIndex", K::Int},
        {"GameManager", "ActivateProps", K::Int},       {"GameManager", "DeactivateProps", K::Int},
        {"GameManager", "SetControlls", K::Bool},       {"GameManager", "SetPlayerPosition", K::Reference},
        {"GameManager", "TimeScale", K::Float},         {"GameManager", "AnalyticsLog", K::String},
        {"GameManager", "CharacterForTimeline", K::None}, {"GameManager", "CharacterAfterTimeline", K::None},
        {"GameManager", "ShowAds", K::None},            {"ActivityManager", "Next", K::None},
        {"ActivityManager", "NexActivityUnlock", K::None}, {"ActivityManager", "NexActivityUnlock", K::Int},
        {"ActivityManager", "CurrentActivityComplete", K::None}, {"Activity", "OnActivityInit", K::None},
        {"Activity", "ActivityComplete", K::None},      {"Activity", "ActivityComplete", K::Float},
        {"Activity", "ActivityFailed", K::None},        {"Timer", "StartTimer", K::Bool},
        {"Timer", "EndTimer", K::Bool},                 {"Timer", "LevelFailedTimer", K::Bool},
        {"Timer", "Set_Timer", K::Float},               {"UIManager", "Focus", K::Bool},
        {"UIManager", "Double_Rwward", K::None},        {"UIManager", "RateUs", K::None},
        {"UIManager", "Restart", K::None},              {"UIManager", "Exit", K::None},
        {"UIManager", "LoadScene", K::String},          {"UIManager", "Set_TimeScale", K::Float},
        {"UIManager", "PaintLevelCompletion", K::None}, {"CameraManager", "EaseIn", K::Float},
        {"CameraManager", "Cut", K::None},              {"CameraManager", "Fixed", K::None},
        {"CameraManager", "Smart", K::None},            {"CameraManager", "Shake", K::None},
        {"CameraManager", "CameraRotateTo", K::Float},  {"CameraManager", "SetTarget", K::Reference},
        {"CameraManager", "AddCameraAnimator", K::Reference},
    };
    for (const Case& c : cases) {
        const TypeInfo* type = Registry::Get().Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        const OperationInfo* op = type->FindOperation(c.operation, c.argument);
        ASSERT_NE(op, nullptr) << c.type << "." << c.operation;
        // An operation without an argument reports an empty list, not a list holding None.
        const std::vector<ArgumentKind> kinds =
            c.argument == K::None ? std::vector<ArgumentKind>{} : std::vector{c.argument};
        EXPECT_EQ(op->Kinds(), kinds) << c.type << "." << c.operation;
    }
}

// Every manager of the framework contract.
template <class T>
class ManagerInstance : public ::testing::Test {};
using Managers = ::testing::Types<GameManager, UIManager, CameraManager, Fading, ActivityManager, TimelineManager>;
TYPED_TEST_SUITE(ManagerInstance, Managers);

TYPED_TEST(ManagerInstance, TheFirstLiveInstanceStaysStoredUntilItGoes) {
    using T = TypeParam;
    // The activity and timeline managers are reached through what was stored alone.
    constexpr bool searches = !std::is_same_v<T, ActivityManager> && !std::is_same_v<T, TimelineManager>;
    World world;
    world.SuspendActivation();
    T& first = world.CreateObject("First").AddComponent<T>();
    EXPECT_EQ(T::StoredInstance(world), nullptr) << "not created yet";
    // Before waking, an instance is reachable only by a search of the scene, which does not depend
    // on activation.
    EXPECT_EQ(T::Instance(world), searches ? &first : nullptr);
    world.ResumeActivation();
    EXPECT_EQ(T::StoredInstance(world), &first);

    T& second = world.CreateObject("Second").AddComponent<T>();
    world.Step(kFrame);
    EXPECT_EQ(T::Instance(world), &first) << "a second instance does not replace a live stored one";

    // With the stored one gone, as after a scene reload, the next one created is stored, unless
    // a search has already found the one left.
    world.Destroy(first.gameObject());
    world.Step(kFrame);
    // A searching manager finds the second instance and stores it, which is why the third does not
    // replace it. The other two types return nothing, since the second woke while the slot was
    // taken and is not stored later; the third then fills the free slot.
    EXPECT_EQ(T::Instance(world), searches ? &second : nullptr);
    T& third = world.CreateObject("Third").AddComponent<T>();
    EXPECT_EQ(T::Instance(world), searches ? &second : &third);
}

// The game manager is left out because it owns the list and does not put itself on it.
template <class T>
class InitChainMember : public ::testing::Test {};
using InitChainMembers = ::testing::Types<UIManager, CameraManager, Fading, ActivityManager, TimelineManager>;
TYPED_TEST_SUITE(InitChainMember, InitChainMembers);

TYPED_TEST(InitChainMember, ItsFlagUnderTheScenesNameDecidesWhetherItsInitIsListed) {
    using T = TypeParam;
    const TypeInfo& type = *Registry::Get().Find<T>();
    // Looked up as a string because scene data sets the flag under this name.
    const FieldInfo* flag = type.FindField("InitFromGameManager");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->typeName, "bool");
    EXPECT_NE(type.FindOperation("Init", ArgumentKind::None), nullptr);

    for (bool listed : {true, false}) {
        SCOPED_TRACE(testing::Message() << "InitFromGameManager " << listed);
        World world;
        world.SuspendActivation();
        T& member = world.CreateObject("Member").AddComponent<T>();
        member.InitFromGameManager = listed;
        // write turns the field into JSON: it must give back the value set on the line above,
        // which ties the registered flag to the real member.
        EXPECT_EQ(flag->write(static_cast<Object*>(&member)), JsonValue(listed));
        GameManager& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
        world.ResumeActivation();
        // No step has run yet, so the entry is added at waking and not by a start.
        EXPECT_EQ(gm.m_InitAllBehavior, listed ? GameManager::m_InitAll({InitEntry(&member, &T::Init)})
                                               : GameManager::m_InitAll());
    }
}

TEST_F(GameManagerTest, OverloadsCalledByNameTakeTheirOwnPath) {
    Load({[&] { MakeGameManager(); }, [&] { MakeHud(); }, [&] { MakeActivities(); }});
    body->isKinematic = true;
    world.Step(kFrame);
    SetPref("Activity", 1);
    SetPref("UnlockedLevels", 1);
    const TypeInfo& managerType = *manager->Type();
    // The argument kind picks the overload. With a level given, it is saved directly and the
    // unlocked levels stay at 1.
    ASSERT_TRUE(managerType.FindOperation("NexActivityUnlock", ArgumentKind::Int)->Call(*manager, Argument{3}));
    EXPECT_EQ(Pref("Activity"), 3);
    EXPECT_EQ(Pref("UnlockedLevels"), 1);
    // Put back to 1 because the call above left 3; only a played level equal to the highest open
    // one opens the next.
    SetPref("Activity", 1);
    ASSERT_TRUE(managerType.FindOperation("NexActivityUnlock", ArgumentKind::None)->Call(*manager));
    EXPECT_EQ(Pref("UnlockedLevels"), 2);

    Activity& shown = *activities[0];
    ASSERT_TRUE(shown.Type()->FindOperation("ActivityComplete", ArgumentKind::Float)->Call(shown, Argument{1.0f}));
    EXPECT_EQ(Pref("reward"), 0);
    Run(1.1f);
    EXPECT_EQ(Pref("reward"), 500);
}

}  // namespace
}  // namespace spn::game::test
