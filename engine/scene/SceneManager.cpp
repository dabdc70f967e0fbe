/*
 * Swaps the world's scene, with every load ending in Activate whichever way it was asked for. A
 * direct load reads its file at once and activates it there, or queues it in deferred_ when a
 * frame is under way. A background load reads on a worker and waits in background_. Run, once a
 * frame, first activates the queued loads, then collects finished workers and activates those that
 * are allowed. Worker and main thread share only the AsyncSceneLoad and the asset cache while the
 * work runs; the document comes back through the future.
 */
#include "engine/scene/SceneManager.hpp"

#include <chrono>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace spn {

// Starting from the current frame count makes InsideFrame false until the count moves on, so a
// load before the first frame happens at once.
SceneManager::SceneManager(World& world)
    : WorldSystem({FrameStep::SceneLoads}), world_(world), lastFinishedFrame_(world.time.frameCount) {
    world_.Get<AssetCache>();  // made first, so it outlives the background loads that use it
}

SceneManager::~SceneManager() {
    // Background work uses the asset cache: wait for it before the world goes on tearing down.
    for (Background& b : background_)
        if (b.work.valid()) b.work.wait();
}

// Forgets the list already read, so the next List() reads the new path; pointers from earlier
// List() calls are no longer valid.
void SceneManager::SetBuildListPath(std::string relativePath) {
    buildListPath_ = std::move(relativePath);
    listRead_ = false;
    list_.reset();
}

const BuildList* SceneManager::List() const {
    if (!listRead_) {
        // Set before reading, so a broken list is logged once and not read again on every call;
        // only SetBuildListPath allows another try.
        listRead_ = true;
        std::vector<std::string> errors;
        std::string error;
        const auto path = world_.Get<AssetCache>().Resolve(buildListPath_);
        std::unique_ptr<JsonSource> source = path ? ReadJsonSource(*path, buildListPath_, error) : nullptr;
        if (!path)
            errors.push_back(buildListPath_ + ": no build list there");
        else if (!source)
            errors.push_back(error);
        else
            list_ = BuildList::Read(*source, errors);
        for (const std::string& e : errors) LogError(e);
    }
    return list_ ? &*list_ : nullptr;
}

int SceneManager::SceneCount() const { return List() ? List()->Count() : 0; }

std::string SceneManager::SceneNameAt(int index) const {
    const BuildList* list = List();
    if (!list || index < 0 || index >= list->Count()) return {};
    return list->entries()[static_cast<size_t>(index)].name;
}

int SceneManager::FindScene(std::string_view name) const { return List() ? List()->Find(name) : -1; }

std::optional<SceneManager::Located> SceneManager::Locate(std::string_view name) const {
    const BuildList* list = List();
    if (!list) {
        LogError("cannot load scene \"" + std::string(name) + "\": there is no build list");
        return std::nullopt;
    }
    std::string why;
    const int index = list->Find(name, &why);
    if (index < 0) {
        LogError("cannot load scene: " + why);
        return std::nullopt;
    }
    const BuildList::Entry& entry = list->entries()[static_cast<size_t>(index)];
    auto located = LocateFile(entry.file);
    if (located) located->name = entry.name;
    return located;
}

std::optional<SceneManager::Located> SceneManager::LocateFile(const std::filesystem::path& file) const {
    std::optional<std::filesystem::path> path;
    // An absolute path is used as it is and must be a regular file; a relative one is searched for
    // in the asset folders.
    if (file.is_absolute()) {
        if (std::filesystem::is_regular_file(file)) path = file;
    } else {
        path = world_.Get<AssetCache>().Resolve(file.generic_string());
    }
    if (!path) {
        LogError(file.generic_string() + ": no such scene file");
        return std::nullopt;
    }
    // The name stays empty here, which lets Activate choose one; Locate fills in the build list's
    // name afterwards.
    return Located{*path, file.generic_string(), ""};
}

void SceneManager::Refuse(const Located& where, const std::vector<std::string>& errors) const {
    for (const std::string& e : errors) LogError(e);
    LogError("scene " + where.file + " is not loaded; the current scene stays");
}

// Run records the frame it finishes. After Run in frame 7 this is false until the count becomes 8,
// then true until Run is reached again.
bool SceneManager::InsideFrame() const { return world_.time.frameCount != lastFinishedFrame_; }

bool SceneManager::LoadScene(std::string_view name) {
    auto where = Locate(name);
    return where && LoadLocated(*where);
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        LogError("cannot load scene " + std::to_string(buildIndex) + ": the build list has " +
                 std::to_string(SceneCount()) + " scenes");
        return false;
    }
    return LoadScene(SceneNameAt(buildIndex));
}

bool SceneManager::LoadSceneFile(const std::filesystem::path& file) {
    auto where = LocateFile(file);
    return where && LoadLocated(*where);
}

bool SceneManager::LoadLocated(const Located& where) {
    std::vector<std::string> errors;
    // The file is read and checked now even during a frame, so the caller learns of a broken one
    // at once; only the swap waits.
    auto doc = LoadSceneDocument(where.path, where.file, world_.Get<AssetCache>(), errors);
    if (!doc) {
        Refuse(where, errors);
        return false;
    }
    if (InsideFrame()) {
        // True here means queued: the build itself happens in Run, which logs a failure there.
        deferred_.emplace_back(std::move(doc), where);
        return true;
    }
    if (!Activate(std::move(doc), where)) return false;
    DropBackgroundLoads(where);
    return true;
}

void SceneManager::DropBackgroundLoads(const Located& winner) {
    for (Background& b : background_) {
        if (b.load->isDone()) continue;
        Log("scene load of " + b.load->sceneName() + " dropped: " + (winner.name.empty() ? winner.file : winner.name) +
            " was loaded directly");
        b.doc.reset();
        // The flag is set before done_, so whoever sees the load done can also see that it was
        // dropped. The worker is not stopped; Run discards its result.
        b.load->dropped_.store(true);
        b.load->done_.store(true);
    }
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    auto where = Locate(name);
    return where ? LoadLocatedAsync(*where) : nullptr;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneFileAsync(const std::filesystem::path& file) {
    auto where = LocateFile(file);
    return where ? LoadLocatedAsync(*where) : nullptr;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadLocatedAsync(const Located& where) {
    auto load = std::make_shared<AsyncSceneLoad>(where.name.empty() ? where.file : where.name);
    AssetCache* assets = &world_.Get<AssetCache>();
    Background b{load, where, {}, nullptr};
    // The worker holds its own share of the load and copies of the path and file, since
    // background_ may move its elements. The plain cache pointer stays good because the destructor
    // waits for the work.
    b.work = std::async(std::launch::async, [load, assets, path = where.path, file = where.file] {
        Prepared prepared;
        // Reading takes the first nine tenths, so half done shows 0.45; Run sets 1 after
        // activation.
        prepared.doc = LoadSceneDocument(path, file, *assets, prepared.errors,
                                         [&](float done) { load->progress_.store(0.9f * done); });
        if (prepared.doc) load->progress_.store(0.9f);
        return prepared;
    });
    background_.push_back(std::move(b));
    return load;
}

// The new scene is built beside the old one, which is unloaded only once the build succeeded. On
// failure the half-made scene is unloaded and the previous id made active again, before activation
// resumes in either case.
bool SceneManager::Activate(std::shared_ptr<const SceneDocument> doc, const Located& where) {
    const int previous = world_.activeSceneId();
    const int scene = world_.NewSceneId();
    world_.SuspendActivation();
    world_.SetActiveScene(scene);
    std::vector<std::string> errors;
    const auto made = BuildDocument(world_, *doc, nullptr, errors);
    if (!errors.empty()) {
        world_.UnloadScene(scene);
        world_.SetActiveScene(previous);
        world_.ResumeActivation();
        Refuse(where, errors);
        return false;
    }
    // keptOnLoad holds indexes into the document's objects, and the built objects come in the same
    // order.
    for (const int kept : doc->keptOnLoad) world_.DontDestroyOnLoad(*made[static_cast<size_t>(kept)]);
    // Picked before the document is let go, since its own name may be needed: build list first,
    // then document, then the file name without its extension.
    std::string name = !where.name.empty()  ? where.name
                       : !doc->name.empty() ? doc->name
                                            : std::filesystem::path(where.file).stem().string();
    doc.reset();
    world_.UnloadScene(previous);
    activeName_ = std::move(name);
    world_.time.timeSinceLevelLoad = 0.0;
    world_.ResumeActivation();
    return true;
}

void SceneManager::Run(World& world, FrameStep) {
    lastFinishedFrame_ = world.time.frameCount;
    auto deferred = std::move(deferred_);
    deferred_.clear();
    // Queued loads run in the order asked, each replacing the one before, so the last that
    // succeeds stays. They come before the background loads, which a success drops.
    for (auto& [doc, where] : deferred)
        if (Activate(std::move(doc), where)) DropBackgroundLoads(where);

    for (Background& b : background_) {
        // Dropped loads are left out, so no frame is held up for a result nobody will use.
        if (lockstepLoads_ && b.work.valid() && !b.load->dropped()) b.work.wait();
        // A wait of zero only asks whether the worker is finished. Taking the result with get()
        // leaves the future invalid, which the clean-up below relies on.
        if (b.work.valid() && b.work.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            Prepared prepared = b.work.get();
            if (b.load->dropped()) continue;
            if (!prepared.doc) {
                Refuse(b.where, prepared.errors);
                b.load->failed_.store(true);
                b.load->done_.store(true);
                continue;
            }
            b.doc = std::move(prepared.doc);
        }
        // A prepared document stays in b.doc from frame to frame until activation is allowed.
        if (b.doc && b.load->allowSceneActivation) {
            if (!Activate(std::move(b.doc), b.where)) b.load->failed_.store(true);
            b.load->progress_.store(1.0f);
            // Stored last, after failure and progress, so a caller that waits for done finds the
            // others settled.
            b.load->done_.store(true);
        }
    }
    // A dropped load's worker may still run; it is waited for here, never in a destructor.
    std::erase_if(background_, [](const Background& b) { return b.load->isDone() && !b.work.valid(); });
}

}  // namespace spn
