#pragma once
#include <array>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "packages/tween/TweenEase.hpp"
#include "packages/tween/TweenTarget.hpp"
#include "packages/tween/TweenValue.hpp"

namespace spn {

// What a tween does at the end of one loop when it has more to go.
enum class TweenLoop {
    Restart,      // jump back to `from` and run again
    Yoyo,         // run back to `from`, then forward again, and so on
    Incremental,  // carry on from where the loop ended by the same change again
};
constexpr auto EnumNames(TweenLoop) {
    return std::to_array<EnumName<TweenLoop>>({
        {"Restart", TweenLoop::Restart},
        {"Yoyo", TweenLoop::Yoyo},
        {"Incremental", TweenLoop::Incremental},
    });
}

// An animation of one property of its object, set up in the scene: from a value (or from
// wherever the property stands when the tween is first played) to a value over `duration`
// seconds, after a start delay, shaped by an ease, looped. An object may carry several, told
// apart by `id`; Tweens (Tweens.hpp) reaches them by id. The tween system advances them after
// the frame's Update; a tween on an inactive object holds still.
//
// The tween's position runs from 0 (the start) to duration × loops (the end). Playing forwards
// it grows with game time (real time with ignoreTimeScale); played backwards it shrinks at the
// same rate, so a tween turned back halfway returns to its start in the time it has run.
class Tween final : public Component {
public:
    std::string id;
    TweenType tweenType = TweenType::Move;  // "type" names the component in a scene file
    TweenValue from;
    TweenValue to;            // for PunchScale: the punch, added to the start scale at its height
    bool fromCurrent = true;  // start from where the property stands when first played, not `from`
    float duration = 1.0f;    // seconds per loop
    float delay = 0.0f;       // seconds before a play from the start begins moving
    TweenEase ease = TweenEase::OutQuad;
    int loops = 1;  // how many times it runs; -1 without end
    TweenLoop loopType = TweenLoop::Restart;
    bool autoPlay = true;          // play at start unless code played it first
    bool ignoreTimeScale = false;  // count real time, so it moves while the game is paused
    int vibrato = 10;              // PunchScale: how many swings
    float elasticity = 1.0f;       // PunchScale: 0 never swings back past the start, 1 swings fully
    SceneEvent onStart;            // a play from the start gets past its delay
    SceneEvent onComplete;         // a forward play reaches the end
    SceneEvent onRewind;           // a backward play reaches the start

    bool WantsUpdates() const override { return false; }  // the tween system drives it
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- operations (registered; scene events call them too) ---
    // From the start, waiting the delay again.
    void DORestart();
    // Carries on in the direction it last ran; a tween never played starts as DORestart does.
    void DOPlay();
    void DOPause();
    // Forwards from where it stands, without a new delay (a tween never played: as DORestart).
    void DOPlayForward();
    // From where it stands back to the start, without a delay; nothing when it is at the start.
    void DOPlayBackwards();
    // To the start and stopped; the next play waits the delay again.
    void DORewind();
    // To the end at once (the end of the current loop when it loops without end), then onComplete.
    void DOComplete();
    // The start delay of the next play from the start, and of one waiting now.
    void SetDelay(float seconds);

    // --- state ---
    bool IsPlaying() const { return playing_; }
    bool IsBackwards() const { return backwards_; }
    bool IsComplete() const { return complete_; }
    bool IsWaitingDelay() const { return playing_ && waitingDelay_; }
    // Seconds of running into the tween, delay not counted: 0 at the start.
    float Elapsed() const { return elapsed_; }
    // duration × loops; infinite for a tween that loops without end.
    float TotalDuration() const;

    // Moves the tween on by `seconds` of its own clock; the tween system calls it each frame.
    void Advance(float seconds);

private:
    float LoopLength() const;
    bool Endless() const { return loops < 0; }
    // The property's value at a position of the tween.
    glm::vec4 ValueAt(float position) const;
    void CaptureStart();
    void Apply();

    glm::vec4 start_{0.0f};
    float elapsed_ = 0.0f;
    float delayWaited_ = 0.0f;
    bool startCaptured_ = false;
    bool everPlayed_ = false;
    bool playing_ = false;
    bool backwards_ = false;
    bool complete_ = false;
    bool waitingDelay_ = false;
    bool startPending_ = false;  // onStart is due when the delay is over
    bool warned_ = false;
};

}  // namespace spn
