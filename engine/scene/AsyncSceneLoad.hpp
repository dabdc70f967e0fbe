#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace spn {

struct SceneDocument;

// A scene loading in the background. The file is read, checked and its assets loaded on a
// worker thread (progress up to 0.9); then, on the main thread during a frame and once
// allowSceneActivation is true, it replaces the current scene (progress 1, done). A file
// that turns out broken ends the load as done and failed, the running scene untouched. A
// scene loaded directly (SceneManager::LoadScene) while this one waits wins: this load is
// then dropped, done without ever replacing anything.
class AsyncSceneLoad {
public:
    explicit AsyncSceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    // Main thread only; may be switched off to hold the prepared scene back.
    bool allowSceneActivation = true;

    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool failed() const { return failed_.load(); }
    bool dropped() const { return dropped_.load(); }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> dropped_{false};
};

}  // namespace spn
