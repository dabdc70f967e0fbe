// One drawn frame (meshes, particles, UI, swap, finished on the GPU) at 1280x720 through the
// window host, as the game draws it. Needs a display; without one, run under
// xvfb-run -s "-screen 0 1280x720x24" (scripts/bench does), which measures Mesa's software GL.
// The draw lists alone (what the renderer decides, before any GL call) run without one.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleSystemRenderer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "platform/gl/Gl.hpp"
#include "platform/host/WindowHost.hpp"
#include "platform/render/GlRenderer.hpp"

namespace {

// A workshop-like field of parts: cubes, spheres and cylinders on a grid in front of the camera.
void AddMeshes(spn::World& world, int count) {
    std::shared_ptr<spn::Mesh> meshes[] = {spn::MakeCube(), spn::MakeSphere(), spn::MakeCylinder()};
    std::shared_ptr<spn::Material> materials[] = {
        spn::Material::Create({0.8f, 0.2f, 0.2f, 1}), spn::Material::Create({0.2f, 0.7f, 0.3f, 1}),
        spn::Material::Create({0.3f, 0.4f, 0.9f, 1}), spn::Material::Create({0.8f, 0.8f, 0.8f, 1})};
    const int side = 25;
    for (int i = 0; i < count; ++i) {
        spn::GameObject& object = world.CreateObject("Part " + std::to_string(i));
        const float x = static_cast<float>(i % side) - side * 0.5f;
        const float z = static_cast<float>(i / side) * 1.5f;
        object.transform().SetPosition({x * 1.2f, -2.0f + static_cast<float>(i % 3) * 0.5f, z});
        object.transform().SetEulerAngles({0.0f, static_cast<float>(i * 17 % 360), 0.0f});
        object.AddComponent<spn::MeshFilter>().mesh = meshes[i % 3];
        object.AddComponent<spn::MeshRenderer>().SetMaterial(materials[i % 4]);
    }
}

void AddScene(spn::World& world, int meshes, bool effectsAndUi) {
    spn::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 3, -14});
    camera.transform().SetEulerAngles({12, 0, 0});
    camera.AddComponent<spn::Camera>().clearFlags = spn::CameraClearFlags::SolidColor;
    spn::GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<spn::Light>();
    AddMeshes(world, meshes);
    if (!effectsAndUi) return;

    spn::GameObject& sparks = world.CreateObject("Sparks");
    sparks.transform().SetPosition({0, 0, 2});
    auto& system = sparks.AddComponent<spn::ParticleSystem>();
    // A cloud held still, so every frame draws the same 300 quads.
    system.playOnAwake = false;
    system.maxParticles = 300;
    system.startLifetime = 1000.0f;
    system.startSize = 0.3f;
    system.shape = spn::ParticleShape::Sphere;
    system.radius = 3.0f;
    sparks.AddComponent<spn::ParticleSystemRenderer>();

    spn::GameObject& canvas = world.CreateObject("HUD");
    canvas.AddComponent<spn::Canvas>();
    for (int i = 0; i < 20; ++i) {
        spn::GameObject& element = world.CreateObject("Element", &canvas.transform());
        auto& rect = element.AddComponent<spn::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.sizeDelta = {200, 40};
        rect.SetAnchoredPosition(
            {20.0f + static_cast<float>(i % 5) * 250.0f, 20.0f + static_cast<float>(i / 5) * 60.0f});
        if (i % 2 == 0) {
            element.AddComponent<spn::Image>().color = {0, 0, 0, 0.5f};
        } else {
            auto& text = element.AddComponent<spn::Text>();
            text.text = "Label " + std::to_string(i);
            text.fontSize = 24;
        }
    }
}

// A 1280x720 window without vsync or frame pacing; null (and the benchmark skipped) without a display.
std::unique_ptr<spn::WindowHost> OpenWindow(spn::World& world, benchmark::State& state) {
    spn::WindowOptions options;
    options.vsync = false;
    auto host = std::make_unique<spn::WindowHost>(options, 1.0f / 60.0f);
    if (!host->Open(world)) {
        state.SkipWithError("no window: run under xvfb-run -s \"-screen 0 1280x720x24\"");
        return nullptr;
    }
    world.time.targetFrameRate = 0;  // no pacing: measure the frame itself
    return host;
}

// The timed frames, each stepped, drawn, shown and finished on the GPU.
void TimeFrames(benchmark::State& state, spn::World& world, spn::WindowHost& host) {
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        host.EndFrame(world);
        glFinish();
    }
    state.counters["draws"] = host.renderer()->stats().meshDraws;
    state.counters["triangles"] = host.renderer()->stats().triangles;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    host.Close(world);
}

void RunFrames(benchmark::State& state, bool effectsAndUi) {
    spn::World world;
    auto host = OpenWindow(world, state);
    if (!host) return;
    AddScene(world, static_cast<int>(state.range(0)), effectsAndUi);
    world.Step(1.0f / 60.0f);
    if (effectsAndUi) world.FindFirst<spn::ParticleSystem>()->Emit(300);
    host->EndFrame(world);  // uploads happen here, not in the timed frames
    TimeFrames(state, world, *host);
}

void BM_FrameMeshes(benchmark::State& state) { RunFrames(state, false); }
void BM_FrameMeshesParticlesUi(benchmark::State& state) { RunFrames(state, true); }

// The gameplay scene as a player sees it: level 2 (no opening cutscene), the player standing
// in the workshop under the orbit camera, once the fade from black is over.
void BM_GameplayFrame(benchmark::State& state) {
    spn::World world;
    world.Get<spn::AssetCache>().SetRoot(SPN_ASSET_DIR);
    world.prefs().SetInt("Activity", 1);
    auto host = OpenWindow(world, state);
    if (!host) return;
    if (!world.Get<spn::SceneManager>().LoadScene("Gameplay")) {
        state.SkipWithError("the gameplay scene does not load");
        return;
    }
    for (int i = 0; i < 180; ++i) {
        world.Step(1.0f / 60.0f);
        host->EndFrame(world);
    }
    // Every triangle of the scene's shown renderers, in view or not.
    spn::DrawList scene;
    scene.Build(world);
    int64_t triangles = 0;
    for (const auto& item : scene.scene().meshes)
        for (int sub = 0; sub < item.mesh->subMeshCount(); ++sub)
            if (sub < static_cast<int>(item.renderer->materials.size()) && item.renderer->materials[sub])
                triangles += static_cast<int64_t>(item.mesh->SubMeshIndices(sub).size() / 3);
    state.counters["scene_triangles"] = static_cast<double>(triangles);
    TimeFrames(state, world, *host);
}

// The same scene's draw lists, built as the renderer builds them each frame, with no window.
void BM_DrawLists(benchmark::State& state) {
    spn::World world;
    AddScene(world, static_cast<int>(state.range(0)), true);
    world.Step(1.0f / 60.0f);
    world.FindFirst<spn::ParticleSystem>()->Emit(300);
    spn::DrawList scene;
    spn::UiDrawList ui;
    for (auto _ : state) {
        scene.Build(world);
        ui.Build(world);
        benchmark::DoNotOptimize(scene.cameras().data());
    }
    state.counters["draws"] = static_cast<double>(scene.Solid(scene.cameras().front()).size());
}

}  // namespace

BENCHMARK(BM_FrameMeshes)->Arg(100)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMeshesParticlesUi)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawLists)->Arg(300)->Unit(benchmark::kMicrosecond);
