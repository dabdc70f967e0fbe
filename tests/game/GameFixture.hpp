#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/core/Activity.hpp"
#include "game/core/ActivityManager.hpp"
#include "game/core/ControllerInputManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GroundMechanics.hpp"
#include "game/core/PlayerProps.hpp"
#include "game/core/UIManager.hpp"
#include "packages/vcam/CameraBrain.hpp"
#include "packages/vcam/FreeLookCamera.hpp"
#include "support/Fixtures.hpp"

// A gameplay scene built in code from the framework components, one builder per part, so a test
// takes only the parts it needs and can build them in any order.
namespace spn::game::test {

inline constexpr float kFrame = 0.02f;

// Counts the calls of a scene event.
struct EventCount {
    int calls = 0;
    void Listen(SceneEvent& event) {
        event.AddListener([this] { ++calls; });
    }
};

class GameFixture : public ::testing::Test {
protected:
    GameFixture() { assets.SetRoot(spn::test::Fixture("")); }

    // The game manager, the player rig with its two avatar variants ("Male", "Female"; each with
    // an animator and two props, all inactive as the scene keeps them), a cutscene double per
    // variant and the environment root (inactive until the manager shows it).
    GameManager& MakeGameManager() {
        GameObject& env = world.CreateObject("Environment");
        env.SetActive(false);

        GameObject& player = world.CreateObject("Player");
        player.transform().SetPosition({0.0f, 0.0f, 0.0f});
        rig = &player.AddComponent<Animator>();
        body = &player.AddComponent<Rigidbody>();
        capsule = &player.AddComponent<CapsuleCollider>();
        capsule->center = {0.0f, 0.9f, 0.0f};
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        player.SetLayer(kPlayerLayer);
        controller = &player.AddComponent<ControllerInputManager>();
        mechanics = &player.AddComponent<GroundMechanics>();
        mechanics->GroundMask = LayerMask::Of({kGroundLayer});
        mechanics->ForwardMask = LayerMask::Of({kObstacleLayer});

        const char* names[] = {"Male", "Female"};
        const char* controllers[] = {"game/player.controller.json", "game/female.controller.json"};
        const char* avatars[] = {"game/male.avatar.json", "game/female.avatar.json"};
        variants.clear();
        doubles.clear();
        variantProps.clear();
        for (int i = 0; i < 2; ++i) {
            GameObject& variant = world.CreateObject(names[i], &player.transform());
            Animator& animator = variant.AddComponent<Animator>();
            animator.controller = assets.Load<AnimatorController>(controllers[i]);
            animator.avatar = assets.Load<Avatar>(avatars[i]);
            EXPECT_TRUE(animator.controller && animator.avatar);
            PlayerProps& props = variant.AddComponent<PlayerProps>();
            for (const char* prop : {"Spanner", "Cap"}) {
                GameObject& p = world.CreateObject(std::string(names[i]) + prop, &variant.transform());
                p.SetActive(false);
                props.props.emplace_back(&p);
            }
            variant.SetActive(false);
            variants.push_back(&variant);
            variantProps.push_back(&props);
            doubles.push_back(&world.CreateObject(std::string(names[i]) + "Double"));
        }

        GameObject& go = world.CreateObject("GameManager");
        gm = &go.AddComponent<GameManager>();
        gm->Player = rig;
        gm->env = &env;
        for (GameObject* d : doubles) gm->selectCharacterForTimeline.emplace_back(d);
        return *gm;
    }

    // The camera manager, the rendering camera with its brain and the main free-look rig, whose
    // object carries a camera animator with a "HitCamera" state.
    CameraManager& MakeCameraManager() {
        GameObject& cameraObject = world.CreateObject("Main Camera");
        camera = &cameraObject.AddComponent<Camera>();
        brain = &cameraObject.AddComponent<CameraBrain>();

        GameObject& rigObject = world.CreateObject("FreeLook");
        freeLook = &rigObject.AddComponent<FreeLookCamera>();
        freeLookAnimator = &rigObject.AddComponent<Animator>();
        freeLookAnimator->controller = assets.Load<AnimatorController>("game/camera.controller.json");

        GameObject& go = world.CreateObject("CameraManager");
        cameras = &go.AddComponent<CameraManager>();
        cameras->CameraBrain = brain;
        cameras->MainCamera = freeLook;
        return *cameras;
    }

    // The HUD: its two canvas groups, the result panels, the loading panel with its slider,
    // label and fade image, and the paint warning (inactive).
    UIManager& MakeHud() {
        GameObject& go = world.CreateObject("HUD");
        hud = &go.AddComponent<UIManager>();
        auto child = [&](const char* name, bool active = true) -> GameObject& {
            GameObject& c = world.CreateObject(name, &go.transform());
            c.SetActive(active);
            return c;
        };
        hud->ControlsGroup = &child("Controls").AddComponent<CanvasGroup>();
        hud->HUDIndicatorGroup = &child("Indicators").AddComponent<CanvasGroup>();
        hud->MissionCompletePanel = &child("MissionComplete", false);
        hud->MissionFailedPanel = &child("MissionFailed", false);
        hud->Loading_Panel = &child("Loading", false);
        hud->Loading_Slider = &child("LoadingBar").AddComponent<Slider>();
        hud->loading_text = &child("LoadingText").AddComponent<Text>();
        hud->Fadeimg = &child("Fade");
        hud->paintCompleteText = &child("PaintWarning", false).AddComponent<Text>();
        return *hud;
    }

    // The activity manager and its container with `count` activities ("Level0"...).
    ActivityManager& MakeActivities(int count = 5) {
        GameObject& container = world.CreateObject("Activities");
        activities.clear();
        for (int i = 0; i < count; ++i) {
            GameObject& level = world.CreateObject("Level" + std::to_string(i), &container.transform());
            activities.push_back(&level.AddComponent<Activity>());
        }
        GameObject& go = world.CreateObject("ActivityManager");
        manager = &go.AddComponent<ActivityManager>();
        manager->Activities = &container;
        return *manager;
    }

    // Builds with activation held back and wakes everything at once, as a scene load does.
    void Load(const std::vector<std::function<void()>>& builders) {
        world.SuspendActivation();
        for (const auto& build : builders) build();
        world.ResumeActivation();
    }
    // The whole framework, in the usual order.
    void LoadGameplay() {
        Load({[&] { MakeGameManager(); }, [&] { MakeCameraManager(); }, [&] { MakeHud(); },
              [&] { MakeActivities(); }});
    }

    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }

    int Pref(std::string_view key) { return world.prefs().GetInt(key); }
    void SetPref(std::string_view key, int value) { world.prefs().SetInt(key, value); }

    static constexpr int kGroundLayer = 8;
    static constexpr int kObstacleLayer = 9;
    static constexpr int kPlayerLayer = 10;

    World world;
    AssetCache& assets = world.Get<AssetCache>();

    GameManager* gm = nullptr;
    Animator* rig = nullptr;
    Rigidbody* body = nullptr;
    CapsuleCollider* capsule = nullptr;
    ControllerInputManager* controller = nullptr;
    GroundMechanics* mechanics = nullptr;
    std::vector<GameObject*> variants;
    std::vector<PlayerProps*> variantProps;
    std::vector<GameObject*> doubles;

    CameraManager* cameras = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    FreeLookCamera* freeLook = nullptr;
    Animator* freeLookAnimator = nullptr;

    UIManager* hud = nullptr;

    ActivityManager* manager = nullptr;
    std::vector<Activity*> activities;
};

}  // namespace spn::game::test
