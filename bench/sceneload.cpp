// Loading a generated scene file of N objects (a quarter of them roots, each with three parts
// under it; every object with a transform and a component, the parts' naming their bay): the
// whole load per object, file to woken objects, against a bare parse of the same text by
// nlohmann::json (the parser the loader used before its own document); the loader's parse
// (keys given twice and deep nesting refused, lines counted only for a message) against that
// bare parse; unloading the scene per object; and memory at the load's peak against the file's
// size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "Paired.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/JsonValue.hpp"
#include "engine/reflect/JsonSource.hpp"
#include "engine/scene/SceneManager.hpp"

namespace {

std::string SceneText(int64_t objects) {
    std::string text = "// A generated workshop floor: bays of parts.\n{\n  \"name\": \"Floor\",\n  \"objects\": [\n";
    const int64_t bays = objects / 4;
    for (int64_t b = 0; b < bays; ++b) {
        text += fmt::format(
            "    {{\"id\": \"bay{0}\", \"name\": \"Bay {0}\", \"transform\": {{\"position\": [{1}, 0, {2}]}},\n"
            "     \"components\": [{{\"type\": \"Light\", \"intensity\": 1.5, \"range\": 4}}],\n"
            "     \"children\": [\n",
            b, b % 100, b / 100);
        for (int p = 0; p < 3; ++p)
            text += fmt::format(
                "       {{\"id\": \"part{0}_{1}\", \"name\": \"Part {1}\", \"layer\": 3,\n"
                "        \"transform\": {{\"position\": [0, {1}, 0.5], \"rotation\": [0, 90, 0]}},\n"
                "        \"components\": [{{\"type\": \"Rotator\", \"start\": {{\"ref\": \"bay{0}\"}}, \"speed\": "
                "0.{1}}}]}}{2}\n",
                b, p + 1, p < 2 ? "," : "");
        text += b + 1 < bays ? "     ]},\n" : "     ]}\n";
    }
    return text + "  ]\n}\n";
}

// Kilobytes of /proc/self/status's line `key` (VmRSS, VmHWM).
double StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(line.find(':') + 1));
    return 0.0;
}

// From now on VmHWM is the peak since this call.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct SceneFile {
    std::filesystem::path path;
    std::string text;
    explicit SceneFile(int64_t objects)
        : path(std::filesystem::temp_directory_path() / fmt::format("spn_bench_floor_{}.json", objects)),
          text(SceneText(objects)) {
        std::ofstream(path) << text;
    }
    ~SceneFile() { std::filesystem::remove(path); }
};

void BM_SceneLoad(benchmark::State& state) {
    const SceneFile file(state.range(0));
    const auto n = static_cast<double>(state.range(0));
    spn::LogCapture quiet;
    std::unique_ptr<spn::World> world;
    double before = 0.0, unloadSeconds = 0.0, peakKiB = 0.0, objectsKiB = 0.0;
    int rounds = 0;
    bench::Around around;
    around.before = [&] {
        world = std::make_unique<spn::World>();
        world->Get<spn::AssetCache>().SetRoot(SPN_ASSET_DIR);
        world->Get<spn::SceneManager>();
        malloc_trim(0);
        before = StatusKiB("VmRSS");
        ResetPeak();
    };
    around.after = [&] {
        peakKiB = StatusKiB("VmHWM") - before;
        malloc_trim(0);
        objectsKiB = StatusKiB("VmRSS") - before;
        const auto unload = [&] { world->UnloadScene(world->activeSceneId()); };
        unloadSeconds += bench::Seconds(unload);
        ++rounds;
        world.reset();
    };
    bench::RunPaired(
        state, {"load_ns/obj", n},
        [&] {
            if (!world->Get<spn::SceneManager>().LoadSceneFile(file.path))
                state.SkipWithError("the scene did not load");
        },
        {"bare_parse_ns/obj", n}, [&] { benchmark::DoNotOptimize(spn::JsonValue::parse(file.text, nullptr, true, true)); },
        "load/bare_parse", around);
    state.counters["unload_ns/obj"] = rounds > 0 ? unloadSeconds / rounds / n * 1e9 : 0.0;
    state.counters["file_MiB"] = static_cast<double>(file.text.size()) / (1 << 20);
    state.counters["objects_MiB"] = objectsKiB / 1024;
    state.counters["peak_MiB"] = peakKiB / 1024;
    state.counters["(peak-objects)/file"] = (peakKiB - objectsKiB) * 1024 / static_cast<double>(file.text.size());
}
BENCHMARK(BM_SceneLoad)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// The loader's parse checks what a bare parse lets through; a clean file costs no line search.
void BM_SceneParse(benchmark::State& state) {
    const SceneFile file(state.range(0));
    const auto n = static_cast<double>(state.range(0));
    std::string error;
    bench::RunPaired(
        state, {"loader_parse_ns/obj", n},
        [&] { benchmark::DoNotOptimize(spn::ParseJsonSource(file.text, "floor.json", error)); },
        {"bare_parse_ns/obj", n}, [&] { benchmark::DoNotOptimize(spn::JsonValue::parse(file.text, nullptr, true, true)); });
}
BENCHMARK(BM_SceneParse)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
