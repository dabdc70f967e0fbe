#include "engine/core/FrameSchedule.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetCache.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/routine/RoutineWaits.hpp"
#include "engine/scene/SceneManager.hpp"
#include "support/Fixtures.hpp"
#include "tests/engine/physics/PhysicsScene.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

namespace spn {
namespace {

using Journal = std::vector<std::string>;

// Writes "[<step>]" as it runs in each step of the frame that systems can join. Made before
// any other system, it runs first in each step: what other systems do in a step follows its mark.
struct StepRecorder final : WorldSystem {
    StepRecorder()
        : WorldSystem({FrameStep::Physics, FrameStep::FixedCameraRigs, FrameStep::ServiceCallbacks,
                       FrameStep::UiPointerEvents, FrameStep::ScenePointerEvents, FrameStep::Routines,
                       FrameStep::Timelines, FrameStep::IkPoseRestore, FrameStep::Audio, FrameStep::Animation,
                       FrameStep::Tweens, FrameStep::Ik, FrameStep::CameraRigs, FrameStep::SceneLoads}) {}
    void Run(World&, FrameStep step) override { journal->push_back("[" + std::string(StepInfo(step).name) + "]"); }
    Journal* journal = nullptr;
};

// Writes its hooks, and the touches input holds as it sees them.
class HookProbe final : public Component {
public:
    explicit HookProbe(Journal& journal) : journal_(journal) {}
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { journal_.push_back(gameObject().name + " destroyed"); }
    std::function<void()> onUpdate;

private:
    void Note(const char* hook) {
        journal_.push_back(fmt::format("{} ({} touches)", hook, world().input().TouchCount()));
    }
    Journal& journal_;
};

class PressProbe final : public Component, public IPointerDownHandler {
public:
    explicit PressProbe(Journal& journal) : journal_(journal) {}
    bool WantsUpdates() const override { return false; }
    void OnPointerDown(PointerEventData&) override { journal_.push_back(gameObject().name + " pressed"); }

private:
    Journal& journal_;
};

// Notes the volume changes the audio system passes on.
class VolumeJournal final : public AudioBackend {
public:
    explicit VolumeJournal(Journal& journal) : journal_(journal) {}
    void Start(VoiceId, const VoiceStart&) override {}
    void Stop(VoiceId) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void SetVolume(VoiceId, float volume) override { journal_.push_back(fmt::format("volume {}", volume)); }
    void SetPitch(VoiceId, float) override {}
    void SetPausedAll(bool) override {}
    void SetMasterVolume(float) override {}

private:
    Journal& journal_;
};

Routine NoteNextFrame(Journal& journal) {
    co_await NextFrame();
    journal.push_back("routine resumed");
}

struct ScheduleFixture : ::testing::Test {
    Journal journal;  // outlives the world, whose teardown still writes
    World world;
    ScheduleFixture() { world.Get<StepRecorder>().journal = &journal; }
};

TEST_F(ScheduleFixture, AFrameRunsItsStepsInTheOrderOfTheRuntimeModel) {
    world.CreateObject("Probe").AddComponent<HookProbe>(journal);
    HookProbe& doomed = world.CreateObject("Doomed").AddComponent<HookProbe>(journal);
    world.Step(0.0f);
    journal.clear();

    doomed.onUpdate = [&] { world.Destroy(doomed.gameObject()); };
    world.input().QueueTouch(0, {10, 10}, TouchPhase::Began);
    world.Step(0.04f);  // two fixed steps
    const Journal twoFixedSteps{
        "FixedUpdate (0 touches)", "FixedUpdate (0 touches)", "[Physics]", "[FixedCameraRigs]",
        "FixedUpdate (0 touches)", "FixedUpdate (0 touches)", "[Physics]", "[FixedCameraRigs]",
        // input is sampled here
        "[ServiceCallbacks]", "[UiPointerEvents]", "[ScenePointerEvents]",
        "Update (1 touches)", "Update (1 touches)",
        "[Routines]", "[Timelines]", "[IkPoseRestore]", "[Audio]", "[Animation]", "[Tweens]",
        "LateUpdate (1 touches)", "LateUpdate (1 touches)",
        "[Ik]", "[CameraRigs]", "[SceneLoads]",
        "Doomed destroyed",
    };
    EXPECT_EQ(journal, twoFixedSteps);

    // Time stands still: no fixed step. A component turned on since the last frame starts first.
    journal.clear();
    world.time.timeScale = 0.0f;
    world.CreateObject("Late").AddComponent<HookProbe>(journal);
    world.Step(0.04f);
    const Journal stopped{
        "Start (1 touches)",
        "[ServiceCallbacks]", "[UiPointerEvents]", "[ScenePointerEvents]",
        "Update (1 touches)", "Update (1 touches)",
        "[Routines]", "[Timelines]", "[IkPoseRestore]", "[Audio]", "[Animation]", "[Tweens]",
        "LateUpdate (1 touches)", "LateUpdate (1 touches)",
        "[Ik]", "[CameraRigs]", "[SceneLoads]",
    };
    EXPECT_EQ(journal, stopped);
}

// The engine's own systems, each seen doing its work within its step.
TEST_F(ScheduleFixture, EngineSystemsDoTheirWorkInTheirSteps) {
    world.Get<AssetCache>().SetRoot(test::Fixture(""));
    // A ball resting inside a trigger zone: they meet in the first physics step. (They stay
    // over the scene load below, so that no exit is reported in the middle of it.)
    BoxCollider& zone = test::AddBox(world, "Zone", glm::vec3(5, 0, 0), glm::vec3(2));
    zone.isTrigger = true;
    zone.gameObject().AddComponent<test::TriggerProbe>(journal, "zone");
    Rigidbody& ball = test::AddSphereBody(world, "Ball", glm::vec3(5, 0, 0));
    ball.useGravity = false;
    world.DontDestroyOnLoad(zone.gameObject());
    world.DontDestroyOnLoad(ball.gameObject());
    // A button on the left of the screen and a box in the middle of the view, each under a finger.
    GameObject& canvas = test::MakeCanvas(world, "Canvas");
    test::MakeImage(world, "Button", canvas, {-400, 0}, {100, 100}).gameObject().AddComponent<PressProbe>(journal);
    GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    test::AddBox(world, "Box", glm::vec3(0, 0, 4.5f), glm::vec3(1)).gameObject().AddComponent<PressProbe>(journal);
    world.input().QueueTouch(0, {240, 360}, TouchPhase::Began);
    world.input().QueueTouch(1, {640, 360}, TouchPhase::Began);
    // A routine waiting for the next frame, a sound whose volume has just changed, and a scene
    // load asked for in Update, which replaces the scene (the probe's object with it).
    VolumeJournal volumes(journal);
    world.Get<AudioSystem>().SetBackend(&volumes);
    AudioSource& speaker = world.CreateObject("Speaker").AddComponent<AudioSource>();
    speaker.clip = AudioClip::Create("sounds/music.ogg", 3.0f);
    speaker.Play();
    speaker.volume = 0.5f;
    HookProbe& loader = world.CreateObject("Loader").AddComponent<HookProbe>(journal);
    loader.StartRoutine(NoteNextFrame(journal));
    SceneManager& scenes = world.Get<SceneManager>();
    loader.onUpdate = [&] { scenes.LoadSceneFile(test::Fixture("scenes/menu.json")); };

    world.Step(0.02f);
    world.Get<AudioSystem>().SetBackend(nullptr);
    const Journal expected{
        "Start (0 touches)", "FixedUpdate (0 touches)",
        "[Physics]", "zone enter Ball", "[FixedCameraRigs]",
        "[ServiceCallbacks]",
        "[UiPointerEvents]", "Button pressed",
        "[ScenePointerEvents]", "Box pressed",
        "Update (2 touches)",
        "[Routines]", "routine resumed",
        "[Timelines]", "[IkPoseRestore]",
        "[Audio]", "volume 0.5",
        "[Animation]", "[Tweens]",
        "LateUpdate (2 touches)",
        "[Ik]", "[CameraRigs]",
        "[SceneLoads]", "Loader destroyed",
    };
    EXPECT_EQ(journal, expected);
}

TEST_F(ScheduleFixture, ASystemCannotJoinAStepTheWorldRunsItself) {
    struct IntoUpdate final : WorldSystem {
        IntoUpdate() : WorldSystem({FrameStep::Update, FrameStep::Routines}) {}
        void Run(World&, FrameStep step) override { steps.push_back(step); }
        std::vector<FrameStep> steps;
    };
    LogCapture log;
    IntoUpdate& system = world.Get<IntoUpdate>();
    EXPECT_TRUE(log.Contains("a system named the Update step, which the world runs itself"));
    world.Step(0.02f);
    EXPECT_EQ(system.steps, std::vector<FrameStep>{FrameStep::Routines});
}

}  // namespace
}  // namespace spn
