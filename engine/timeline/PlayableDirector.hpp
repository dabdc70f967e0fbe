#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Record.hpp"
#include "engine/reflect/RefCodec.hpp"
#include "engine/timeline/TimelineAsset.hpp"

namespace spn {

class Animator;

// What a player does on reaching the end: hold the last moment (and keep playing), start
// over, or stop.
enum class DirectorWrapMode { Hold, Loop, None };
constexpr auto EnumNames(DirectorWrapMode) {
    return std::to_array<EnumName<DirectorWrapMode>>(
        {{"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}});
}

enum class PlayState { Stopped, Playing, Paused };

// The scene object a track of the timeline drives, by the track's name.
struct TimelineBinding {
    std::string track;
    Ref<GameObject> target;
    static void Describe(RecordBuilder<TimelineBinding>& r) {
        r.Field("track", &TimelineBinding::track);
        r.Field("target", &TimelineBinding::target);
    }
};

// Plays a timeline on the scene: activation tracks switch their objects on inside their
// clips, animation tracks play clips on their objects' animators over the controller, and
// signal tracks call operations on their receivers as playback passes them. Time is game
// time; the timeline system advances players each frame after the components' Update and
// before the animators.
//
// Stopping (by Stop, at the end with wrap mode None, or when the player turns off) leaves
// activation tracks' objects as their post-playback setting says, gives the animators back
// to their controllers, sets the time to 0 and fires `stopped`.
class PlayableDirector final : public Component {
public:
    std::shared_ptr<TimelineAsset> playableAsset;
    bool playOnAwake = true;  // plays each time the player turns on
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    std::vector<TimelineBinding> bindings;
    SceneEvent stopped;

    // From the current time (the start after a stop); a paused player resumes. Nothing
    // while playing already. The first moment applies at once.
    void Play();
    // Stops what plays (when another timeline) and plays `asset` from its start.
    void Play(std::shared_ptr<TimelineAsset> asset);
    void Stop();
    void Pause();
    void Resume();

    PlayState state() const { return state_; }
    double time() const { return time_; }
    // Jumps to `seconds` (within the timeline): the next evaluation shows that moment; signals
    // jumped over stay silent unless retroactive. Works playing, paused or stopped.
    void SetTime(double seconds);
    double duration() const { return playableAsset ? playableAsset->duration : 0.0; }
    // Applies the current moment now, without advancing.
    void Evaluate();

    void SetBinding(std::string_view track, GameObject* target);
    GameObject* GetBinding(std::string_view track) const;
    void ClearBinding(std::string_view track);

    // One frame of `deltaTime` seconds (the timeline system calls it).
    void Tick(float deltaTime);

    bool WantsUpdates() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Span { Start, Continuous, Jump };
    struct TrackState {
        int clip = -1;  // animation: the clip playing (-1 none)
        Ref<Animator> animator;
        bool revertActive = false;  // activation: the object's own flag when playback began
        Ref<GameObject> revertTarget;
    };

    // Applies the moment `to`, coming from `from`. False when a signal changed the player's
    // course (stopped it, played another timeline, destroyed it): the caller stops too.
    bool Apply(double from, double to, Span span);
    bool FireSignals(const TimelineTrack& track, GameObject* receiver, double from, double to, Span span);
    void BeginPlayback();
    void ReleaseTracks();
    void Warn(const std::string& key, const std::string& message);

    PlayState state_ = PlayState::Stopped;
    double time_ = 0.0;
    double jumpFrom_ = 0.0;
    bool jumpPending_ = false;
    bool startPending_ = false;
    uint64_t course_ = 0;  // changes whenever playback starts, stops or switches timelines
    std::shared_ptr<TimelineAsset> playing_;
    std::vector<TrackState> tracks_;
    std::unordered_set<std::string> warned_;
};

}  // namespace spn
