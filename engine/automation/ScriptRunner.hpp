#pragma once
#include <optional>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/automation/ScriptCommand.hpp"

namespace spn {

class World;
class LogCapture;
class GameObject;
class ScriptPointer;

enum class ScriptStatus { Running, Finished, Failed };

// Plays a script against a world, frame by frame. The program calls BeforeFrame before
// every world.Step: it runs commands until one has to let frames pass (a wait, or input that
// must reach the game). Every command that feeds input lets one frame run after it, so the
// next command sees its effect. Times are the world's unscaled clock, so a paused game
// still times out. wait-log and expect-log look at the lines logged since the runner was made,
// after the last line they matched, so each waits for a line of its own.
class ScriptRunner {
public:
    // Log lines count from here on: make the runner before the first scene loads.
    ScriptRunner(World& world, Script script);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Saves a picture of the world as it stands; the program's host provides it.
    std::function<void(const std::filesystem::path&)> screenshot;

    ScriptStatus BeforeFrame();

    ScriptStatus status() const { return status_; }
    // "<script>:<line>: <command>: <reason>" once failed; also logged as an error.
    const std::string& failure() const { return failure_; }
    // The line of the command running or last run; 0 before the first.
    int line() const;
    const Script& script() const { return script_; }

private:
    enum class Step { Done, NextFrame, Fail };
    struct CommandState;

    double Now() const;
    Step Run(const script::WaitScene& c, CommandState& s);
    Step Run(const script::WaitObject& c, CommandState& s);
    Step Run(const script::WaitLog& c, CommandState& s);
    Step Run(const script::Wait& c, CommandState& s);
    Step Run(const script::Frames& c, CommandState& s);
    Step Run(const script::Tap& c, CommandState& s);
    Step Run(const script::Drag& c, CommandState& s);
    Step Run(const script::Swipe& c, CommandState& s);
    Step Run(const script::Pinch& c, CommandState& s);
    Step Run(const script::Hold& c, CommandState& s);
    Step Run(const script::Press& c, CommandState& s);
    Step Run(const script::Release& c, CommandState& s);
    Step Run(const script::Key& c, CommandState& s);
    Step Run(const script::Axis& c, CommandState& s);
    Step Run(const script::Button& c, CommandState& s);
    Step Run(const script::Type& c, CommandState& s);
    Step Run(const script::ExpectSetting& c, CommandState& s);
    Step Run(const script::SetSetting& c, CommandState& s);
    Step Run(const script::ExpectActive& c, CommandState& s);
    Step Run(const script::ExpectText& c, CommandState& s);
    Step Run(const script::ExpectLog& c, CommandState& s);
    Step Run(const script::ExpectPosition& c, CommandState& s);
    Step Run(const script::ExpectValue& c, CommandState& s);
    Step Run(const script::Screenshot& c, CommandState& s);
    Step Run(const script::LoadScene& c, CommandState& s);
    Step Run(const script::Quit& c, CommandState& s);

    // A wait that ends when `met` holds, or fails with `reason` once the timeout has passed.
    Step WaitUntil(bool met, float timeout, CommandState& s, const std::string& reason);
    // Down at `from`, moved toward `to` every frame for `seconds`, then up at `to`.
    Step Stroke(ScriptPointer pointer, const script::Target& from, const script::Target& to, float seconds,
                CommandState& s);
    // Resolves a target to a screen point; false with the reason in the state when it has none.
    bool Locate(const script::Target& target, glm::vec2& point, CommandState& s);
    GameObject* FindObject(const std::string& path, CommandState& s);
    // Finds a log line containing text after the last one matched; moves past it when found.
    bool TakeLogLine(const std::string& text);
    bool Touch() const;

    World& world_;
    Script script_;
    std::unique_ptr<LogCapture> log_;
    size_t logCursor_ = 0;
    std::optional<glm::vec2> pressedAt_;  // where a press command holds the pointer down
    size_t index_ = 0;
    std::unique_ptr<CommandState> state_;
    ScriptStatus status_ = ScriptStatus::Running;
    std::string failure_;
};

}  // namespace spn
