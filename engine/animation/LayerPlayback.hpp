#pragma once
#include <optional>
#include <vector>

#include "engine/animation/AnimatorController.hpp"
#include "engine/animation/AnimatorParameterSet.hpp"
#include "engine/animation/AnimatorStateInfo.hpp"

namespace spn {

// A stretch of a clip played this frame, with its share of the layer's pose.
struct MotionSample {
    const AnimationClip* clip = nullptr;
    float from = 0.0f;  // clip seconds (may run past the end: loops count)
    float to = 0.0f;
    float weight = 1.0f;
    bool includeStart = false;  // the stretch starts the state: an event at `from` is due
};

enum class StateCallback { Enter, Update, Exit };

// A state behaviour call that a frame of the state machine owes, made once the layers are stepped.
struct StateCallbackCall {
    StateCallback kind;
    int layer;
    int state;
    AnimatorStateInfo info;
};

// The state machine of one animator layer: which state plays (and which one it fades into),
// how far each has come, and which transition fires.
class LayerPlayback {
public:
    // Nothing playing: the default state starts on the next step.
    void Reset();
    // Jumps (fade 0) or cross-fades (fade seconds) to a state on the next step.
    void RequestPlay(int state, float normalizedTime, float fade);

    // One frame: starts what is due, advances by `step` animator seconds, finishes or fires
    // transitions, and lists the behaviour calls owed, in order.
    void Step(const AnimatorController& controller, int layer, AnimatorParameterSet& params, float step,
              std::vector<StateCallbackCall>& calls);
    // The clips this frame plays, weighted within the layer (weights sum to 1 unless it plays nothing).
    void CollectMotion(const AnimatorController& controller, int layer, const AnimatorParameterSet& params,
                       std::vector<MotionSample>& out) const;

    bool inTransition() const { return transitioning_; }
    // The playing state (the default one before the first step); the next one while fading.
    AnimatorStateInfo CurrentInfo(const AnimatorController& controller, int layer,
                                  const AnimatorParameterSet& params) const;
    AnimatorStateInfo NextInfo(const AnimatorController& controller, int layer,
                               const AnimatorParameterSet& params) const;

    float weight = 1.0f;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;  // normalised
        float previousTime = 0.0f;
        bool advanced = false;  // moved during this step
        bool entered = false;   // started during this step
    };
    struct PendingPlay {
        int state;
        float normalizedTime;
        float fade;
    };

    Playing Enter(const AnimatorController& c, int layer, const AnimatorParameterSet& params, int state, float time,
                  std::vector<StateCallbackCall>& calls) const;
    void Exit(const AnimatorController& c, int layer, const AnimatorParameterSet& params, const Playing& p,
              std::vector<StateCallbackCall>& calls) const;
    void Advance(const AnimatorLayer& layer, const AnimatorParameterSet& params, Playing& p, float step) const;
    const AnimatorTransition* FindTransition(const AnimatorLayer& layer, const AnimatorParameterSet& params) const;
    bool ExitTimePassed(const AnimatorLayer& layer, const AnimatorTransition& t) const;
    AnimatorStateInfo Info(const AnimatorController& c, int layer, const AnimatorParameterSet& params,
                           const Playing& p) const;
    void AddSamples(const AnimatorLayer& layer, const AnimatorParameterSet& params, const Playing& p, float weight,
                    std::vector<MotionSample>& out) const;

    Playing current_;
    Playing next_;
    bool transitioning_ = false;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    std::optional<PendingPlay> pending_;
    mutable std::vector<float> blendWeights_;
};

// Seconds of one cycle of a state's motion at speed 1 (1 s for an empty state).
float StateLength(const AnimatorState& state, const AnimatorParameterSet& params, std::vector<float>& scratch);

}  // namespace spn
