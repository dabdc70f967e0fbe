#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.hpp"
#include "engine/scene/AsyncSceneLoad.hpp"
#include "engine/scene/BuildList.hpp"
#include "engine/scene/Prefab.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace spn {

class World;

// Loads scenes into its world: by name through the build list, or by file; at once or in
// the background. A load replaces the current scene but for the objects marked to survive
// loads; every Awake of the new scene runs before any of its Starts. A broken file is
// refused with its file, line and reason, and the running scene stays as it was.
// Files are found through the world's AssetCache folders.
class SceneManager : public WorldSystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;

    // Where the build list is, relative to the asset folders ("scenes/scenes.json").
    void SetBuildListPath(std::string relativePath);
    // The build list, read on first use; null (with the reason logged) when it is broken.
    const BuildList* List() const;
    int SceneCount() const;
    std::string SceneNameAt(int index) const;
    // The build index of a name by the build list's rule; -1 when it names none.
    int FindScene(std::string_view name) const;

    // Replaces the current scene. Called during a frame, the swap happens at the end of the
    // frame (so the caller is not destroyed under its own feet); outside one, at once. False,
    // with the reason logged, when the scene cannot be found or its file is broken. Once it
    // has replaced the scene, background loads that have not are dropped (see AsyncSceneLoad).
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    bool LoadSceneFile(const std::filesystem::path& file);

    // Prepares the scene on a worker thread; it replaces the current one in a later frame,
    // once prepared and allowed. Null, with the reason logged, when the name names no scene.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneFileAsync(const std::filesystem::path& file);
    // When every frame stands for a fixed time instead of the clock's (headless runs, a set
    // frame time), a background load must take no game time either, or a scripted run would
    // pass or fail by the machine's speed: each frame then waits for the loads' workers.
    void SetLockstepLoads(bool on) { lockstepLoads_ = on; }

    // The build-list name of the scene loaded last (the file's own name for a scene loaded
    // by file); "" before any.
    std::string ActiveSceneName() const { return activeName_; }

    void Run(World& world, FrameStep step) override;

private:
    struct Located {
        std::filesystem::path path;
        std::string file;  // as messages name it
        std::string name;  // the scene's name for ActiveSceneName; "" to take the document's
    };
    struct Prepared {
        std::shared_ptr<const SceneDocument> doc;
        std::vector<std::string> errors;
    };
    struct Background {
        std::shared_ptr<AsyncSceneLoad> load;
        Located where;
        std::future<Prepared> work;
        std::shared_ptr<const SceneDocument> doc;
    };

    std::optional<Located> Locate(std::string_view name) const;
    std::optional<Located> LocateFile(const std::filesystem::path& file) const;
    bool LoadLocated(const Located& where);
    std::shared_ptr<AsyncSceneLoad> LoadLocatedAsync(const Located& where);
    // Builds the document, which is let go before anything wakes: the objects no longer
    // need it, and a large scene's file then costs no memory while its objects start.
    bool Activate(std::shared_ptr<const SceneDocument> doc, const Located& where);
    // A direct load replaced the scene: the background loads still waiting will not.
    void DropBackgroundLoads(const Located& winner);
    void Refuse(const Located& where, const std::vector<std::string>& errors) const;
    bool InsideFrame() const;

    World& world_;
    std::string buildListPath_ = "scenes/scenes.json";
    mutable std::optional<BuildList> list_;
    mutable bool listRead_ = false;
    std::string activeName_;
    int64_t lastFinishedFrame_;
    std::vector<std::pair<std::shared_ptr<const SceneDocument>, Located>> deferred_;
    std::vector<Background> background_;
    bool lockstepLoads_ = false;
};

}  // namespace spn
