#include "app/App.hpp"

#include <chrono>
#include <memory>
#include <random>

#include <fmt/format.h>

#include "app/HeadlessHost.hpp"
#include "app/StartScene.hpp"
#include "engine/assets/AssetCache.hpp"
#include "engine/automation/ScriptParser.hpp"
#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/World.hpp"
#include "engine/host/FrameStats.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Random.hpp"
#include "engine/scene/SceneCheck.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/DataFolder.hpp"
#include "engine/store/SettingsStore.hpp"
#include "packages/analytics/AnalyticsTracker.hpp"

namespace spn {

namespace {

constexpr const char* kLogFileName = "spannerfield.log";
// Headless runs repeat, so their randomness must too.
constexpr uint32_t kHeadlessSeed = 1;
// Past this many, more findings only bury the first ones.
constexpr size_t kMaxFindings = 100;

struct DataFolderSetup {
    std::filesystem::path folder;
    std::unique_ptr<SettingsStore> settings;
    std::string error;
};

// The log is truncated when it opens, so it must never be the store or one of its companion files.
bool WouldOverwriteStore(const std::filesystem::path& logFile, const std::filesystem::path& store) {
    std::error_code error;
    const std::filesystem::path log = std::filesystem::weakly_canonical(std::filesystem::absolute(logFile, error), error);
    const std::string storeBase = std::filesystem::weakly_canonical(std::filesystem::absolute(store, error), error).string();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path candidate = storeBase + suffix;
        if (log == candidate || std::filesystem::equivalent(logFile, candidate, error)) return true;
    }
    return false;
}

DataFolderSetup SetUpDataFolder(const AppOptions& options) {
    DataFolderSetup out;
    try {
        const std::filesystem::path folder = ResolveDataFolder(options.dataDir);
        EnsureDataFolder(folder);
        out.folder = folder;
        const std::filesystem::path store = folder / kSettingsFileName;
        if (options.logFile && WouldOverwriteStore(*options.logFile, store)) {
            out.error = fmt::format("--log {}: that is the settings store; name another file", options.logFile->string());
            return out;
        }
        const std::filesystem::path logFile = options.logFile ? *options.logFile : folder / kLogFileName;
        // The log names the player's files and settings: private like the store.
        if (!options.logFile) PreparePrivateFile(logFile);
        ConfigureLog(logFile);
        out.settings = SettingsStore::Open(store);
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

void SeedRandom(const AppOptions& options) {
    const uint32_t seed = options.seed ? *options.seed : options.headless ? kHeadlessSeed : std::random_device{}();
    math::Random::Seed(seed);
    // Logged so that a run showing a bug can be repeated with --seed.
    Log(fmt::format("random seed {}", seed));
}

// A file named on the command line that is not there is a usage mistake, found before anything starts.
bool CheckFileFlag(const std::optional<std::filesystem::path>& file, std::string_view flag) {
    std::error_code error;
    if (!file || std::filesystem::is_regular_file(*file, error)) return true;
    LogError(fmt::format("{} {}: no such file", flag, file->string()));
    return false;
}

// Runs frames until the flags, the script or the player end the run; with `stats`, records
// the real time each frame took, from the end of one to the end of the next.
int RunFrames(const AppOptions& options, World& world, FrameHost& host, ScriptRunner* runner, FrameStats* stats) {
    int64_t frame = 0;
    auto lastFrameEnd = std::chrono::steady_clock::now();
    for (;;) {
        if (runner) {
            const ScriptStatus status = runner->BeforeFrame();
            if (status == ScriptStatus::Failed) return kExitFailure;
            if (status == ScriptStatus::Finished) {
                Log(fmt::format("script {} finished after {} frames", runner->script().name, frame));
                return kExitSuccess;
            }
        }
        if (options.frames && frame >= *options.frames) break;
        if (options.seconds && world.time.unscaledTime >= *options.seconds - 1e-6) break;
        if (!host.BeginFrame(world)) break;
        world.Step(host.FrameSeconds());
        host.EndFrame(world);
        ++frame;
        if (stats) {
            const auto now = std::chrono::steady_clock::now();
            stats->Add(std::chrono::duration<double>(now - lastFrameEnd).count());
            lastFrameEnd = now;
        }
    }
    if (!runner) return kExitSuccess;
    // A script that did not reach its end has checks left unchecked.
    LogError(fmt::format("{}:{}: the run ended after {} frames, before the script's end", runner->script().name,
                         runner->line(), frame));
    return kExitFailure;
}

// Lists what the scene checker finds on stderr; any finding fails the run.
int RunSceneCheck(const std::filesystem::path& assetFolder) {
    World world;
    world.Get<AssetCache>().SetRoot(assetFolder);
    const std::vector<std::string> findings = CheckScenes(world);
    for (size_t i = 0; i < findings.size() && i < kMaxFindings; ++i) fmt::print(stderr, "{}\n", findings[i]);
    if (findings.size() > kMaxFindings) fmt::print(stderr, "... and {} more\n", findings.size() - kMaxFindings);
    if (!findings.empty()) {
        fmt::print(stderr, "scene check: {} finding{}\n", findings.size(), findings.size() == 1 ? "" : "s");
        return kExitFailure;
    }
    fmt::print("scene check: the {} scenes of the build list are sound\n", world.Get<SceneManager>().SceneCount());
    return kExitSuccess;
}

}  // namespace

int RunApp(const AppOptions& options, const std::filesystem::path& assetFolder, FrameHostFactory makeWindowHost) {
    if (!CheckFileFlag(options.script, "--script") || !CheckFileFlag(options.sceneFile, "--scene-file"))
        return kExitUsage;
    if (options.checkScenes) return RunSceneCheck(assetFolder);

    DataFolderSetup data = SetUpDataFolder(options);
    if (!data.settings) {
        LogError(data.error);
        return kExitFailure;
    }
    SeedRandom(options);

    const FrameHostFactory makeHost = options.headless ? MakeHeadlessHost : makeWindowHost;
    std::unique_ptr<FrameHost> host = makeHost ? makeHost(HostOptionsOf(options)) : nullptr;
    if (!host) {
        LogError("this build has no window; run with --headless");
        return kExitFailure;
    }

    ParsedScript parsed;
    if (options.script) {
        parsed = LoadScriptFile(*options.script);
        for (const ScriptParseError& error : parsed.errors) LogError(error.message);
        if (!parsed.ok()) return kExitFailure;
    }

    int code = kExitFailure;
    {
        World world;
        world.Get<AnalyticsTracker>().SetFile(data.folder / AnalyticsTracker::kFileName);
        world.SetPrefs(data.settings.get());
        world.Get<AssetCache>().SetRoot(assetFolder);
        // Frames of a fixed length run as fast as the machine allows, so a background load
        // must not be a race against them.
        world.Get<SceneManager>().SetLockstepLoads(options.headless || options.frameTime.has_value());
        if (host->Open(world)) {
            // Made before the first scene loads, so a script can wait for what that load logs.
            std::unique_ptr<ScriptRunner> runner;
            if (options.script) {
                runner = std::make_unique<ScriptRunner>(world, std::move(parsed.script));
                runner->screenshot = [&](const std::filesystem::path& file) { host->Screenshot(world, file); };
            }
            code = LoadStartScene(world, options);
            if (code == kExitSuccess) {
                FrameStats stats;
                code = RunFrames(options, world, *host, runner.get(), options.stats ? &stats : nullptr);
                if (options.stats) Log("frame stats: " + FrameStats::Describe(stats.Summarize()));
                if (options.screenshot) host->Screenshot(world, *options.screenshot);
            }
            runner.reset();
            host->Close(world);
        }
    }
    return code;
}

}  // namespace spn
