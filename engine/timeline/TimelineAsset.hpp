#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/AssetJson.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/reflect/Argument.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Json.hpp"

namespace spn {

enum class TrackType { Activation, Animation, Signal };
constexpr auto EnumNames(TrackType) {
    return std::to_array<EnumName<TrackType>>(
        {{"Activation", TrackType::Activation}, {"Animation", TrackType::Animation}, {"Signal", TrackType::Signal}});
}

// What an activation track leaves its object as once the timeline stops.
enum class PostPlayback { Inactive, Active, Revert, LeaveAsIs };
constexpr auto EnumNames(PostPlayback) {
    return std::to_array<EnumName<PostPlayback>>({{"Inactive", PostPlayback::Inactive},
                                                  {"Active", PostPlayback::Active},
                                                  {"Revert", PostPlayback::Revert},
                                                  {"LeaveAsIs", PostPlayback::LeaveAsIs}});
}

// A stretch of the timeline, from `start` up to (not including) `end`, in seconds.
struct TimelineSpan {
    float start = 0.0f;
    float end = 0.0f;
    bool Contains(float t) const { return t >= start && t < end; }
};

// A clip an animation track plays on its animator: timeline second `start` plays clip second
// `clipIn`; the clip plays until `end` (by default its own length later).
struct TimelineAnimationClip {
    std::shared_ptr<AnimationClip> clip;
    TimelineSpan span;
    float clipIn = 0.0f;
};

// A moment at which the track's receiver object gets the registered operation `operation`.
// A retroactive signal also fires when playback jumps forward over it (a skipped cutscene
// still makes the calls it owes).
struct TimelineSignal {
    float time = 0.0f;
    std::string operation;
    Argument argument;
    bool retroactive = false;
};

// One track: named (a player binds each track to a scene object by this name) and typed.
struct TimelineTrack {
    std::string name;
    TrackType type = TrackType::Activation;
    std::vector<TimelineSpan> activeSpans;  // activation: the object is active inside these
    PostPlayback postPlayback = PostPlayback::Inactive;
    std::vector<TimelineAnimationClip> clips;  // animation
    std::vector<TimelineSignal> signals;       // signal, by time
};

// An authored sequence (a cutscene) of tracks over `duration` seconds.
class TimelineAsset : public Asset {
public:
    float duration = 0.0f;
    std::vector<TimelineTrack> tracks;

    const TimelineTrack* FindTrack(std::string_view name) const;
};

// Reads a timeline from its JSON form; null with `failure` set when it is not valid.
//   { "duration": 12,
//     "tracks": [ { "name": "Cutscene", "type": "Activation", "clips": [ { "start": 0, "end": 11.9 } ],
//                   "postPlayback": "Inactive" },
//                 { "name": "Customer", "type": "Animation",
//                   "clips": [ { "clip": "animations/walk_in.json", "start": 1, "end": 4, "clipIn": 0 } ] },
//                 { "name": "Calls", "type": "Signal",
//                   "signals": [ { "time": 2, "operation": "CharacterForTimeline", "argument": 1, "retroactive": true }
//                   ] } ] }
// "duration" defaults to the end of the last clip or signal.
std::shared_ptr<TimelineAsset> ParseTimelineAsset(
    const Json& json, const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& loadClip,
    assetjson::ParseFailure& failure);

}  // namespace spn
