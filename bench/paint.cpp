// Cost of painting and counting coverage against the texture's size. A stroke paints the same
// area whatever the size, so its cost (painting plus reading the coverage) should stay flat
// from 256 to 2048 texels a side; a full recount, shown for contrast, grows with the texture.
#include <benchmark/benchmark.h>

#include "engine/core/World.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PrimitiveMeshes.hpp"
#include "packages/paint/CoverageCounter.hpp"
#include "packages/paint/PaintCanvas.hpp"
#include "packages/paint/PaintableMesh.hpp"
#include "packages/paint/SprayTool.hpp"

namespace {

const glm::vec4 kBlack{0, 0, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

// 32 spots 16 texels across along a diagonal, alternately red and black so every stroke
// changes every texel it covers, then the coverage read.
void BM_StrokeAndCount(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    spn::PaintCanvas canvas(spn::Texture::Create(side, side, kBlack));
    canvas.CountOver(spn::PaintChannel::Red, 0.5f);
    bool red = true;
    int64_t changed = 0;
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i)
            changed += canvas.PaintDisc({20.0f + 6.0f * i, 20.0f + 3.0f * i}, 8.0f, red ? kRed : kBlack);
        benchmark::DoNotOptimize(canvas.CountOver(spn::PaintChannel::Red, 0.5f));
        red = !red;
    }
    state.counters["texels/stroke"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StrokeAndCount)->Arg(256)->Arg(1024)->Arg(2048);

// What a counter without kept counts would pay every frame.
void BM_FullRecount(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    spn::PaintCanvas canvas(spn::Texture::Create(side, side, kBlack));
    for (auto _ : state) benchmark::DoNotOptimize(canvas.RecountOver(spn::PaintChannel::Red, 0.5f));
}
BENCHMARK(BM_FullRecount)->Arg(256)->Arg(1024)->Arg(2048);

// A whole frame of a paint level: the gun spraying 8 rays at the body's mesh collider and the
// counter refreshing its label.
void BM_SprayFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    spn::World world;
    spn::GameObject& body = world.CreateObject("Body");
    body.SetActive(false);
    body.transform().SetPosition({0, 0, 2});
    body.transform().SetLocalScale({2, 2, 1});
    auto mesh = spn::MakeQuad();
    body.AddComponent<spn::MeshFilter>().mesh = mesh;
    body.AddComponent<spn::MeshRenderer>().SetMaterial(spn::Material::Create());
    body.AddComponent<spn::MeshCollider>().sharedMesh = mesh;
    auto& paintable = body.AddComponent<spn::PaintableMesh>();
    paintable.textureWidth = side;
    paintable.textureHeight = side;
    paintable.initialColor = kBlack;
    body.SetActive(true);
    auto& counter = world.CreateObject("Coverage").AddComponent<spn::CoverageCounter>();
    counter.paintable = &paintable;
    auto& tool = world.CreateObject("Gun").AddComponent<spn::SprayTool>();
    tool.coneAngle = 20.0f;
    tool.range = 4.0f;
    tool.brushSize = 16.0f;
    tool.paintRate = 1000.0f;
    tool.raysPerFrame = 8;
    tool.On();
    world.Step(0.02f);
    bool red = true;
    for (auto _ : state) {
        tool.color = red ? kRed : kBlack;
        world.Step(0.02f);
        red = !red;
    }
    state.counters["coverage%"] = counter.Percentage();
}
BENCHMARK(BM_SprayFrame)->Arg(256)->Arg(1024)->Arg(2048);

}  // namespace
