/*
 * Plays one layer's state machine: the current state and, during a cross-fade, the next one fading
 * in over it. RequestPlay only stores a request. Step takes it up, advances the times, checks
 * transitions when no fade is running, and appends behaviour calls to a list instead of running
 * them. CollectMotion, called after Step, turns the resulting time spans into weighted clip
 * samples. The blendWeights_ buffer is shared scratch space that even the const methods overwrite.
 */
#include "engine/animation/LayerPlayback.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"

namespace spn {

namespace {

// Only states with behaviours owe calls: the others are spared building state infos every frame.
bool HasBehaviours(const AnimatorController& c, int layer, int state) {
    return !c.layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].behaviours.empty();
}

// A missing or zero-length clip counts as one second, so an empty state's time still moves and
// Advance has a positive divisor.
float CycleSeconds(const AnimationClip* clip) { return clip && clip->length > 0.0f ? clip->length : 1.0f; }

// Both factors multiply: speed 1.5 with a parameter value of 2 gives 3. A negative product plays
// backwards.
float StateSpeed(const AnimatorState& s, const AnimatorParameterSet& params) {
    return s.speed * (s.speedParameter >= 0 ? params.Float(s.speedParameter) : 1.0f);
}

}  // namespace

float StateLength(const AnimatorState& state, const AnimatorParameterSet& params, std::vector<float>& scratch) {
    if (state.blendTree) {
        state.blendTree->Weights(params.Float(state.blendTree->parameter), scratch);
        float length = 0.0f;
        for (size_t i = 0; i < scratch.size(); ++i)
            length += scratch[i] * CycleSeconds(state.blendTree->children[i].clip.get());
        return length > 0.0f ? length : 1.0f;
    }
    return CycleSeconds(state.clip.get());
}

void LayerPlayback::Reset() {
    current_ = {};
    next_ = {};
    transitioning_ = false;
    elapsed_ = duration_ = 0.0f;
    pending_.reset();
}

// Nothing changes until the next Step, and a second request before then replaces the first.
void LayerPlayback::RequestPlay(int state, float normalizedTime, float fade) {
    pending_ = PendingPlay{state, normalizedTime, fade};
}

// Returns the new playback instead of storing it, so Step can place it in current_ or next_. Both
// times start equal, so no motion is owed for the part skipped by a start offset.
LayerPlayback::Playing LayerPlayback::Enter(const AnimatorController& c, int layer, const AnimatorParameterSet& params,
                                            int state, float time, std::vector<StateCallbackCall>& calls) const {
    Playing p;
    p.state = state;
    p.time = p.previousTime = time;
    p.entered = true;
    if (HasBehaviours(c, layer, state))
        calls.push_back({StateCallback::Enter, layer, state, Info(c, layer, params, p)});
    return p;
}

void LayerPlayback::Exit(const AnimatorController& c, int layer, const AnimatorParameterSet& params, const Playing& p,
                         std::vector<StateCallbackCall>& calls) const {
    // The state test must come first: before anything has played the index is negative and cannot
    // be looked up.
    if (p.state >= 0 && HasBehaviours(c, layer, p.state))
        calls.push_back({StateCallback::Exit, layer, p.state, Info(c, layer, params, p)});
}

void LayerPlayback::Advance(const AnimatorLayer& layer, const AnimatorParameterSet& params, Playing& p,
                            float step) const {
    const AnimatorState& s = layer.states[static_cast<size_t>(p.state)];
    p.previousTime = p.time;
    // Seconds become cycles: a 0.1 s step at speed 2 in a 0.5 s state adds 0.4. The time is not
    // wrapped, so its whole part counts loops.
    p.time += step * StateSpeed(s, params) / StateLength(s, params, blendWeights_);
    p.advanced = true;
}

bool LayerPlayback::ExitTimePassed(const AnimatorLayer& layer, const AnimatorTransition& t) const {
    const float before = current_.previousTime;
    const float now = current_.time;
    if (!current_.advanced || now < t.exitTime) return false;
    // A clip that has played out may leave whenever the conditions come to hold, rather than
    // only in the one frame it passed the exit time (which would strand it there).
    if (!layer.states[static_cast<size_t>(current_.state)].Loops()) return true;
    // A paused or reversed state passes nothing. With exit time 0.9, a step from 1.85 to 1.95
    // compares floor(1.05) = 1 with floor(0.95) = 0 and fires; from 1.95 to 2.05 both floors are 1
    // and it does not.
    if (!(now > before)) return false;
    // Below 1 on a looping state the moment comes round once a cycle; from 1 on, once.
    if (t.exitTime < 1.0f) return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
    return before < t.exitTime;
}

// List order is priority: the first transition that fires wins. The pointer leads into the layer's
// own lists, so it is valid only while those stay unchanged.
const AnimatorTransition* LayerPlayback::FindTransition(const AnimatorLayer& layer,
                                                        const AnimatorParameterSet& params) const {
    auto fires = [&](const AnimatorTransition& t) {
        return (!t.hasExitTime || ExitTimePassed(layer, t)) && params.HoldsAll(t);
    };
    for (const AnimatorTransition& t : layer.anyStateTransitions)
        if ((t.destination != current_.state || t.canTransitionToSelf) && fires(t)) return &t;
    for (const AnimatorTransition& t : layer.states[static_cast<size_t>(current_.state)].transitions)
        if (fires(t)) return &t;
    return nullptr;
}

// One frame in fixed order: pending request, default state, time, then fade or transitions, then
// Update calls. At most one transition fires per step.
void LayerPlayback::Step(const AnimatorController& c, int layerIndex, AnimatorParameterSet& params, float step,
                         std::vector<StateCallbackCall>& calls) {
    const AnimatorLayer& layer = c.layers[static_cast<size_t>(layerIndex)];
    current_.advanced = current_.entered = false;
    next_.advanced = next_.entered = false;

    if (pending_) {
        const PendingPlay play = *pending_;
        // Cleared when taken up, so that a request acts only once.
        pending_.reset();
        // A fade needs a state to fade from; without one, or with no fade time, the request is a
        // hard cut.
        if (play.fade > 0.0f && current_.state >= 0) {
            if (transitioning_) {  // the fade under way completes at once
                Exit(c, layerIndex, params, current_, calls);
                current_ = next_;
                transitioning_ = false;
            }
            next_ = Enter(c, layerIndex, params, play.state, play.normalizedTime, calls);
            transitioning_ = true;
            elapsed_ = 0.0f;
            duration_ = play.fade;
        } else {
            // On a cut, both the current state and one still fading in get their Exit before the
            // new state's Enter.
            Exit(c, layerIndex, params, current_, calls);
            if (transitioning_) Exit(c, layerIndex, params, next_, calls);
            transitioning_ = false;
            next_ = {};
            current_ = Enter(c, layerIndex, params, play.state, play.normalizedTime, calls);
        }
    }
    if (current_.state < 0) current_ = Enter(c, layerIndex, params, layer.defaultState, 0.0f, calls);

    // A state entered by request or by default moves in this same step; one entered by a
    // transition below first moves in the next.
    Advance(layer, params, current_, step);
    if (transitioning_) {
        Advance(layer, params, next_, step);
        // The absolute value lets a fade finish even when the animator is stepped backwards.
        elapsed_ += std::fabs(step);
        // The incoming state takes over with its time intact. Its own transitions are first looked
        // at in the next step, because the search is skipped while fading.
        if (elapsed_ >= duration_) {
            Exit(c, layerIndex, params, current_, calls);
            current_ = next_;
            next_ = {};
            transitioning_ = false;
        }
    } else if (const AnimatorTransition* t = FindTransition(layer, params)) {
        // Triggers go as soon as the transition is chosen, so a layer stepped later with the same
        // parameter set no longer sees them.
        params.ConsumeTriggers(*t);
        // With a duration the old state plays on and gets its Exit when the fade ends; without
        // one, Exit and Enter follow each other here.
        if (t->duration > 0.0f) {
            next_ = Enter(c, layerIndex, params, t->destination, t->offset, calls);
            transitioning_ = true;
            elapsed_ = 0.0f;
            duration_ = t->duration;
        } else {
            Exit(c, layerIndex, params, current_, calls);
            current_ = Enter(c, layerIndex, params, t->destination, t->offset, calls);
        }
    }

    // A state entered in this step has had its Enter call, and its Update calls begin with the
    // next step.
    if (!current_.entered && HasBehaviours(c, layerIndex, current_.state))
        calls.push_back({StateCallback::Update, layerIndex, current_.state, Info(c, layerIndex, params, current_)});
    if (transitioning_ && !next_.entered && HasBehaviours(c, layerIndex, next_.state))
        calls.push_back({StateCallback::Update, layerIndex, next_.state, Info(c, layerIndex, params, next_)});
}

void LayerPlayback::AddSamples(const AnimatorLayer& layer, const AnimatorParameterSet& params, const Playing& p,
                               float weight, std::vector<MotionSample>& out) const {
    if (p.state < 0) return;
    const AnimatorState& s = layer.states[static_cast<size_t>(p.state)];
    // A state that has not advanced this step gives an empty span, so motion from an earlier step
    // is not counted again.
    const float from = p.advanced ? p.previousTime : p.time;
    auto add = [&](const AnimationClip* clip, float w) {
        const float cycle = CycleSeconds(clip);
        // Each clip scales the shared normalised time by its own length: at 0.5 a 1.0 s clip is at
        // 0.5 s and a 0.6 s clip at 0.3 s, which keeps blended children in step.
        out.push_back({clip, from * cycle, p.time * cycle, w, p.entered});
    };
    if (s.blendTree) {
        // The loop reads blendWeights_ directly, so nothing called inside it may refill that
        // buffer.
        s.blendTree->Weights(params.Float(s.blendTree->parameter), blendWeights_);
        for (size_t i = 0; i < blendWeights_.size(); ++i)
            if (blendWeights_[i] > 0.0f) add(s.blendTree->children[i].clip.get(), weight * blendWeights_[i]);
    } else if (s.clip) {
        add(s.clip.get(), weight);
    }
}

void LayerPlayback::CollectMotion(const AnimatorController& c, int layerIndex, const AnimatorParameterSet& params,
                                  std::vector<MotionSample>& out) const {
    const AnimatorLayer& layer = c.layers[static_cast<size_t>(layerIndex)];
    // At 0.1 s into a 0.25 s fade the value is 0.4: the current state weighs 0.6 and the next 0.4.
    const float fade = transitioning_ && duration_ > 0.0f ? math::Clamp01(elapsed_ / duration_) : 0.0f;
    AddSamples(layer, params, current_, 1.0f - fade, out);
    if (transitioning_) AddSamples(layer, params, next_, fade, out);
}

AnimatorStateInfo LayerPlayback::Info(const AnimatorController& c, int layerIndex, const AnimatorParameterSet& params,
                                      const Playing& p) const {
    AnimatorStateInfo info;
    const AnimatorLayer& layer = c.layers[static_cast<size_t>(layerIndex)];
    info.layer = layerIndex;
    info.layerName = layer.name;
    // With no state, only the layer fields are filled; the empty name makes valid() false.
    if (p.state < 0) return info;
    const AnimatorState& s = layer.states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.tag = s.tag;
    info.normalizedTime = p.time;
    info.length = StateLength(s, params, blendWeights_);
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? params.Float(s.speedParameter) : 1.0f;
    info.loop = s.Loops();
    return info;
}

AnimatorStateInfo LayerPlayback::CurrentInfo(const AnimatorController& c, int layerIndex,
                                             const AnimatorParameterSet& params) const {
    // Before the first Step nothing is playing yet, so the default state that Step will enter is
    // described, unless a play request comes first.
    if (current_.state < 0) {
        Playing start;
        start.state = c.layers[static_cast<size_t>(layerIndex)].defaultState;
        return Info(c, layerIndex, params, start);
    }
    return Info(c, layerIndex, params, current_);
}

AnimatorStateInfo LayerPlayback::NextInfo(const AnimatorController& c, int layerIndex,
                                          const AnimatorParameterSet& params) const {
    return transitioning_ ? Info(c, layerIndex, params, next_) : Info(c, layerIndex, params, Playing{});
}

}  // namespace spn
