/*
 * Plays a timeline asset on scene objects: it turns the current time into objects switched on or
 * off, animator clips at a local time and operations called by signals. Starting a playback pins
 * the asset in playing_ and sizes the per-track state to match; ticks then move time_ forward and
 * hand the stretch just crossed to Apply, which walks the tracks and leaves signal tracks to
 * FireSignals. Switching objects and calling operations may stop, restart or destroy this player,
 * so course_ changes at each start and stop, and a false result from Apply or FireSignals tells
 * the caller to touch nothing more.
 */
#include "engine/timeline/PlayableDirector.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/animation/OperationCalls.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/timeline/TimelineSystem.hpp"

namespace spn {

// Apply runs on each tick, so a lasting problem would flood the log; a key already in warned_
// stays silent.
void PlayableDirector::Warn(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) LogWarning("timeline player on \"" + transform().Path() + "\": " + message);
}

// --- bindings ---

void PlayableDirector::SetBinding(std::string_view track, GameObject* target) {
    // Track names are the keys: a known name is retargeted in place, so setting a track twice adds
    // no second entry. Apply looks bindings up afresh, so a change made during playback shows at
    // the next Apply.
    for (TimelineBinding& b : bindings)
        if (b.track == track) {
            b.target = target;
            return;
        }
    bindings.push_back({std::string(track), Ref<GameObject>(target)});
}

GameObject* PlayableDirector::GetBinding(std::string_view track) const {
    for (const TimelineBinding& b : bindings)
        if (b.track == track) return b.target.Get();
    return nullptr;
}

void PlayableDirector::ClearBinding(std::string_view track) {
    std::erase_if(bindings, [&](const TimelineBinding& b) { return b.track == track; });
}

// --- control ---

void PlayableDirector::BeginPlayback() {
    // Needs a non-null playableAsset, which callers check first. Playback goes on with this copy
    // even if playableAsset is replaced meanwhile.
    playing_ = playableAsset;
    // Entry i belongs to track i of the asset; Apply and Stop rely on the two lists having the
    // same length.
    tracks_.assign(playing_->tracks.size(), TrackState{});
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (playing_->tracks[i].type == TrackType::Activation)
            if (GameObject* target = GetBinding(playing_->tracks[i].name)) {
                // Taken before the first Apply switches anything, so PostPlayback::Revert can
                // bring back the state from before playback.
                tracks_[i].revertTarget = target;
                tracks_[i].revertActive = target->activeSelf();
            }
    // A time set while stopped is kept as the starting point, cut to the length of this asset.
    time_ = std::clamp(time_, 0.0, static_cast<double>(playing_->duration));
    jumpPending_ = false;
    ++course_;
    state_ = PlayState::Playing;
}

void PlayableDirector::Play() {
    if (!playableAsset) {
        Warn("no asset", "Play: there is no timeline to play");
        return;
    }
    // The same timeline under way is not restarted: a paused one goes on from where it stood, a
    // playing one is unaffected.
    if (state_ != PlayState::Stopped && playing_ == playableAsset) {
        state_ = PlayState::Playing;
        return;
    }
    if (state_ != PlayState::Stopped) Stop();  // the timeline was replaced: the old one ends
    BeginPlayback();
    if (isActiveAndEnabled())
        Apply(time_, time_, Span::Start);
    else
        startPending_ = true;
}

void PlayableDirector::Play(std::shared_ptr<TimelineAsset> asset) {
    if (state_ != PlayState::Stopped) Stop();
    playableAsset = std::move(asset);
    // Unlike Play without an asset, this drops a time set while stopped and starts at the
    // beginning.
    time_ = 0.0;
    Play();
}

void PlayableDirector::Pause() {
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Taken apart first: what the release switches on and off may play or stop this player.
    const std::shared_ptr<TimelineAsset> asset = std::move(playing_);
    const std::vector<TrackState> tracks = std::move(tracks_);
    playing_.reset();
    tracks_.clear();
    state_ = PlayState::Stopped;
    time_ = 0.0;
    // Requests left over from this playback must not reach the next one.
    jumpPending_ = startPending_ = false;
    // An Apply or FireSignals still on the call stack sees the new number and gives up, since
    // tracks_ is now empty.
    ++course_;
    Ref<PlayableDirector> self(this);
    for (size_t i = 0; i < tracks.size() && asset; ++i) {
        const TimelineTrack& track = asset->tracks[i];
        if (track.type == TrackType::Animation) {
            if (Animator* a = tracks[i].animator.Get()) a->ClearTimelineClip();
            continue;
        }
        if (track.type != TrackType::Activation) continue;
        GameObject* target = GetBinding(track.name);
        if (!target || target->destroyPending()) continue;
        switch (track.postPlayback) {
            case PostPlayback::Inactive:
                target->SetActive(false);
                break;
            case PostPlayback::Active:
                target->SetActive(true);
                break;
            case PostPlayback::Revert:
                // A track rebound during playback has another target than the one whose state was
                // noted, so that state is not forced on it.
                if (tracks[i].revertTarget == target) target->SetActive(tracks[i].revertActive);
                break;
            case PostPlayback::LeaveAsIs:
                break;
        }
        // Switching the target may have destroyed this player, and the next round would read its
        // bindings.
        if (!self) return;
    }
    // Comes last, when the player is fully stopped, so a listener may start it again.
    stopped.Invoke();
}

void PlayableDirector::SetTime(double seconds) {
    const double limit = playableAsset ? playableAsset->duration : 0.0;
    if (!std::isfinite(seconds)) return;
    seconds = std::clamp(seconds, 0.0, limit);
    // Several jumps before the next Apply count as one from the first position: at 1, setting 5
    // and then 3 gives a jump from 1 to 3.
    if (!jumpPending_) jumpFrom_ = time_;
    // With nothing playing there is no jump to apply; the time just waits for the next start.
    jumpPending_ = state_ != PlayState::Stopped;
    time_ = seconds;
}

void PlayableDirector::Evaluate() {
    if (state_ == PlayState::Stopped || !playing_) return;
    if (jumpPending_) {
        jumpPending_ = false;
        Apply(jumpFrom_, time_, Span::Jump);
    } else {
        // An empty stretch: poses and switches are refreshed at the current time, but no signal
        // lies after time_ and up to time_, so none fires.
        Apply(time_, time_, Span::Continuous);
    }
}

void PlayableDirector::OnEnable() {
    world().Get<TimelineSystem>().Add(*this);
    if (playOnAwake && playableAsset && state_ == PlayState::Stopped) {
        // Applied on the first tick, not in the middle of whatever turned this player on.
        BeginPlayback();
        startPending_ = true;
    }
}

void PlayableDirector::OnDisable() {
    if (auto* system = world().TryGet<TimelineSystem>()) system->Remove(*this);
    Stop();
}

// --- playback ---

void PlayableDirector::Tick(float deltaTime) {
    if (state_ == PlayState::Stopped || !playing_) return;
    if (startPending_) {
        startPending_ = false;
        // The start covers just the instant time_, ends included; the advance below excludes that
        // instant, so a signal lying on it fires once.
        if (!Apply(time_, time_, Span::Start)) return;
    }
    if (jumpPending_) {
        jumpPending_ = false;
        if (!Apply(jumpFrom_, time_, Span::Jump)) return;
    }
    // Checked after the pending start and jump, so a paused player still shows a new position but
    // does not advance.
    if (state_ != PlayState::Playing) return;
    const double end = playing_->duration;
    const double from = time_;
    // A negative delta counts as zero, so ticking does not run time backwards.
    const double next = time_ + std::max(0.0f, deltaTime);
    if (next < end) {
        time_ = next;
        Apply(from, next, Span::Continuous);
        return;
    }
    time_ = end;
    // The rest up to the end is played first, so signals in the last stretch fire before the wrap
    // mode decides. Under Hold later ticks repeat this with from equal to end, which keeps the
    // pose and fires nothing.
    if (!Apply(from, end, Span::Continuous)) return;
    switch (wrapMode) {
        case DirectorWrapMode::Hold:
            break;
        case DirectorWrapMode::None:
            Stop();
            break;
        case DirectorWrapMode::Loop:
            if (end > 0.0) {
                // With a duration of 2, time 1.75 and a delta of 0.5, next is 2.25: the stretch to
                // 2 was applied above, then time becomes 0.25 and 0 to 0.25 is applied as a start,
                // so a signal at 0 fires on each wrap.
                time_ = std::fmod(next, end);
                Apply(0.0, time_, Span::Start);
            }
            break;
    }
}

bool PlayableDirector::Apply(double from, double to, Span span) {
    // Keeps the asset alive through the loop, even if a callback stops the player and playing_
    // lets go of it.
    const std::shared_ptr<TimelineAsset> asset = playing_;
    if (!asset) return false;
    const uint64_t course = course_;
    Ref<PlayableDirector> self(this);
    const float t = static_cast<float>(to);
    const bool atEnd = to >= asset->duration;
    // At the very end the last moment holds, so spans reaching the end still count.
    auto inside = [&](const TimelineSpan& s) {
        return s.Contains(t) || (atEnd && s.end >= asset->duration && s.start <= t);
    };

    for (size_t i = 0; i < asset->tracks.size(); ++i) {
        const TimelineTrack& track = asset->tracks[i];
        GameObject* target = GetBinding(track.name);
        switch (track.type) {
            case TrackType::Activation: {
                if (!target) {
                    Warn("unbound " + track.name, "track \"" + track.name + "\" is bound to no object");
                    break;
                }
                const bool active = std::any_of(track.activeSpans.begin(), track.activeSpans.end(), inside);
                // Outside its active spans the object is switched off. SetActive is called just on
                // a change.
                if (target->activeSelf() != active) target->SetActive(active);
                if (!self || course_ != course) return false;
                break;
            }
            case TrackType::Animation: {
                Animator* animator = target ? target->GetComponent<Animator>() : nullptr;
                if (!animator)
                    Warn("no animator " + track.name,
                         "track \"" + track.name + "\" is bound to " +
                             (target ? "\"" + target->name + "\", which has no animator" : std::string("no object")));
                TrackState& state = tracks_[i];
                // After a rebind the old animator is released from the timeline, and clip -1 makes
                // the new one start its clip as not continuous.
                if (state.animator.Get() != animator) {
                    if (Animator* old = state.animator.Get()) old->ClearTimelineClip();
                    state.animator = animator;
                    state.clip = -1;
                }
                int clip = -1;
                // Where clips overlap, the first in the list wins.
                for (size_t c = 0; c < track.clips.size() && clip < 0; ++c)
                    if (inside(track.clips[c].span)) clip = static_cast<int>(c);
                if (!animator) break;
                if (clip < 0) {
                    // In a gap between clips the animator is released once, not on each tick.
                    if (state.clip >= 0) animator->ClearTimelineClip();
                    state.clip = -1;
                    break;
                }
                const TimelineAnimationClip& entry = track.clips[static_cast<size_t>(clip)];
                // Continuous means the same clip simply moved on; a start, a jump, a loop or a
                // change of clip is a cut.
                const bool continuous = span == Span::Continuous && state.clip == clip;
                // At time 3, a clip starting at 2 with clipIn 0.5 is shown at its own 1.5.
                animator->SetTimelineClip(entry.clip, t - entry.span.start + entry.clipIn, continuous);
                state.clip = clip;
                break;
            }
            case TrackType::Signal:
                if (!FireSignals(track, target, from, to, span)) return false;
                break;
        }
    }
    return true;
}

bool PlayableDirector::FireSignals(const TimelineTrack& track, GameObject* receiver, double from, double to,
                                   Span span) {
    const uint64_t course = course_;
    Ref<PlayableDirector> self(this);
    // An operation may destroy the receiver, so it is looked up again before each call.
    Ref<GameObject> target(receiver);
    for (const TimelineSignal& s : track.signals) {
        const double at = s.time;
        bool due = false;
        switch (span) {
            case Span::Start:
                due = at >= from && at <= to;
                break;
            case Span::Continuous:
                // The start is excluded and the end included, so neighbouring ticks share no
                // signal: one at 2 fires in the stretch 1 to 2, not in 2 to 3.
                due = at > from && at <= to;
                break;
            case Span::Jump:
                // A jump skips signals unless they are marked retroactive. A jump backwards fires
                // none, as no time is both after from and up to to.
                due = s.retroactive && at > from && at <= to;
                break;
        }
        if (!due) continue;
        GameObject* live = target.Get();
        if (!live) {
            Warn("unbound " + track.name, "signal track \"" + track.name + "\" is bound to no object");
            continue;
        }
        if (CallOperationOnObject(*live, s.operation, s.argument) == 0)
            Warn("signal " + track.name + s.operation, "signal \"" + s.operation + "\" of track \"" + track.name +
                                                           "\": nothing on \"" + live->name + "\" has that operation");
        // The operation may have ended this playback or the player itself; firing the remaining
        // signals would mix the old course into the new.
        if (!self || course_ != course) return false;
    }
    return true;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::PlayableDirector, [](spn::TypeBuilder<spn::PlayableDirector>& t) {
    t.Field("playableAsset", &spn::PlayableDirector::playableAsset);
    t.Field("playOnAwake", &spn::PlayableDirector::playOnAwake);
    t.Field("wrapMode", &spn::PlayableDirector::wrapMode);
    t.Field("bindings", &spn::PlayableDirector::bindings);
    t.Field("stopped", &spn::PlayableDirector::stopped);
    // Play is overloaded; the lambda picks the form without an asset.
    t.Operation("Play", [](spn::PlayableDirector& d) { d.Play(); });
    t.Operation("Stop", &spn::PlayableDirector::Stop);
    t.Operation("Pause", &spn::PlayableDirector::Pause);
    t.Operation("Resume", &spn::PlayableDirector::Resume);
    t.Operation("SetTime", [](spn::PlayableDirector& d, float seconds) { d.SetTime(seconds); });
});
