/*
 * Turns the JSON form of a timeline into a TimelineAsset, checking it on the way. The loader
 * registered at the end reads the JSON and calls ParseTimelineAsset with a callback that fetches
 * animation clips. That runs Read, which fills one TimelineTrack per entry and keeps the latest
 * end or signal time as the default duration. A broken rule leaves Read as a FormatError, which
 * ParseTimelineAsset turns into null plus a message and place for the loader to report.
 */
#include "engine/timeline/TimelineAsset.hpp"

#include <algorithm>

#include "engine/animation/AssetJson.hpp"
#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"

namespace spn {

// The pointer leads into `tracks`, so adding or removing tracks can leave it dangling. Null when
// no name matches.
const TimelineTrack* TimelineAsset::FindTrack(std::string_view name) const {
    for (const TimelineTrack& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

namespace {

using namespace assetjson;

// Only a missing key gives `fallback`; a present but unknown name fails, and the message lists the
// accepted ones, such as "Activation, Animation, Signal" for TrackType.
template <class E>
E ReadEnum(const Json& object, std::string_view key, std::string_view where, E fallback) {
    const Json* found = object.Member(key);
    if (!found) return fallback;
    const std::string text = String(object, key, where);
    std::string known;
    for (const auto& n : EnumNames(E{})) {
        if (n.name == text) return n.value;
        known += (known.empty() ? "" : ", ") + std::string(n.name);
    }
    Fail(At(where, key), "unknown \"" + text + "\" (one of: " + known + ")", found);
}

// Without "end" the span lasts `defaultLength`: start 2 with a default of 3 ends at 5.
TimelineSpan ReadSpan(const Json& j, const std::string& at, float defaultLength) {
    TimelineSpan span;
    span.start = RequireFloat(j, "start", at);
    span.end = Float(j, "end", at, span.start + defaultLength);
    if (span.start < 0.0f) Fail(At(at, "start"), "cannot be negative", j.Member("start"));
    // Equal ends are refused too, because Contains leaves out `end` and such a span would hold no
    // moment.
    if (span.end <= span.start) Fail(at, "ends before it starts", &j);
    return span;
}

std::shared_ptr<TimelineAsset> Read(const Json& json,
                                    const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& loadClip) {
    ExpectObject(json, "");
    OnlyKeys(json, "", {"duration", "tracks"});
    auto asset = std::make_shared<TimelineAsset>();
    float lastMoment = 0.0f;
    const Json& tracks = ArrayOrEmpty(json, "tracks", "");
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string at = At("tracks", i);
        const Json& j = tracks[i];
        ExpectObject(j, at);
        TimelineTrack track;
        track.name = RequireString(j, "name", at);
        if (track.name.empty()) Fail(At(at, "name"), "a track needs a name to be bound by", &j);
        // The track joins the asset only at the bottom of the loop, so this compares it with the
        // earlier tracks and not with itself.
        if (asset->FindTrack(track.name))
            Fail(At(at, "name"), "two tracks are called \"" + track.name + "\"; bindings go by name", j.Member("name"));
        // Has to come before ReadEnum, which would quietly take a track without a type for an
        // Activation one.
        Require(j, "type", at);
        track.type = ReadEnum(j, "type", at, TrackType::Activation);
        switch (track.type) {
            case TrackType::Activation: {
                // The allowed keys depend on the type, so they are checked inside each case:
                // "postPlayback" is accepted here but is an error on an animation track.
                OnlyKeys(j, at, {"name", "type", "clips", "postPlayback"});
                track.postPlayback = ReadEnum(j, "postPlayback", at, PostPlayback::Inactive);
                const Json& clips = ArrayOrEmpty(j, "clips", at);
                for (size_t c = 0; c < clips.size(); ++c) {
                    const std::string cAt = At(At(at, "clips"), c);
                    ExpectObject(clips[c], cAt);
                    OnlyKeys(clips[c], cAt, {"start", "end"});
                    // ReadSpan gets a default length of 0 below, so a missing "end" would
                    // otherwise be reported as a span that ends before it starts.
                    Require(clips[c], "end", cAt);
                    track.activeSpans.push_back(ReadSpan(clips[c], cAt, 0.0f));
                    lastMoment = std::max(lastMoment, track.activeSpans.back().end);
                }
                break;
            }
            case TrackType::Animation: {
                OnlyKeys(j, at, {"name", "type", "clips"});
                const Json& clips = ArrayOrEmpty(j, "clips", at);
                for (size_t c = 0; c < clips.size(); ++c) {
                    const std::string cAt = At(At(at, "clips"), c);
                    ExpectObject(clips[c], cAt);
                    OnlyKeys(clips[c], cAt, {"clip", "start", "end", "clipIn"});
                    TimelineAnimationClip entry;
                    const std::string path = RequireString(clips[c], "clip", cAt);
                    entry.clip = loadClip ? loadClip(path) : nullptr;
                    // An empty `loadClip` ends up here as well. The check must stay ahead of the
                    // default length below, which reads the clip.
                    if (!entry.clip)
                        Fail(At(cAt, "clip"), "clip \"" + path + "\" could not be loaded", clips[c].Member("clip"));
                    entry.clipIn = Float(clips[c], "clipIn", cAt, 0.0f);
                    // By default the span covers what is left of the clip after `clipIn`: a 4
                    // second clip with clipIn 1, started at 2, ends at 5. The small minimum keeps
                    // the default length positive when clipIn reaches the clip's end.
                    entry.span = ReadSpan(clips[c], cAt, std::max(entry.clip->length - entry.clipIn, 1e-3f));
                    track.clips.push_back(std::move(entry));
                    lastMoment = std::max(lastMoment, track.clips.back().span.end);
                }
                break;
            }
            case TrackType::Signal: {
                OnlyKeys(j, at, {"name", "type", "signals"});
                const Json& signals = ArrayOrEmpty(j, "signals", at);
                for (size_t s = 0; s < signals.size(); ++s) {
                    const std::string sAt = At(At(at, "signals"), s);
                    ExpectObject(signals[s], sAt);
                    OnlyKeys(signals[s], sAt, {"time", "operation", "argument", "retroactive"});
                    TimelineSignal signal;
                    signal.time = RequireFloat(signals[s], "time", sAt);
                    if (signal.time < 0.0f) Fail(At(sAt, "time"), "cannot be negative", signals[s].Member("time"));
                    signal.operation = RequireString(signals[s], "operation", sAt);
                    if (signal.operation.empty()) Fail(At(sAt, "operation"), "names no operation", &signals[s]);
                    signal.argument = OptionalArgument(signals[s], "argument", sAt);
                    signal.retroactive = Bool(signals[s], "retroactive", sAt, false);
                    lastMoment = std::max(lastMoment, signal.time);
                    track.signals.push_back(std::move(signal));
                }
                // The file may list signals in any order. A stable sort keeps those with equal
                // times in file order, so times 2, 1, 2 become 1, then the first 2, then the
                // second.
                std::stable_sort(track.signals.begin(), track.signals.end(),
                                 [](const TimelineSignal& a, const TimelineSignal& b) { return a.time < b.time; });
                break;
            }
        }
        asset->tracks.push_back(std::move(track));
    }
    // A written duration wins even when it is shorter than the last clip or signal; a timeline
    // without tracks gets 0.
    asset->duration = Float(json, "duration", "", lastMoment);
    if (asset->duration < 0.0f) Fail("duration", "cannot be negative", json.Member("duration"));
    return asset;
}

}  // namespace

std::shared_ptr<TimelineAsset> ParseTimelineAsset(
    const Json& json, const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& loadClip,
    assetjson::ParseFailure& failure) {
    // Only FormatError becomes a failure result; other exceptions pass through to the caller. The
    // half-built asset is released as the stack unwinds.
    try {
        return Read(json, loadClip);
    } catch (const FormatError& e) {
        failure = {e.what(), e.at};
        return nullptr;
    }
}

}  // namespace spn

SPN_REGISTER_ASSET_LOADER(spn::TimelineAsset, [](spn::AssetLoad& load) -> std::shared_ptr<spn::TimelineAsset> {
    const spn::Json* json = load.ReadJson();
    if (!json) return nullptr;
    spn::assetjson::ParseFailure failure;
    // Capturing `load` by reference works because the callback is used only while this call runs
    // and is not stored in the asset.
    auto timeline = spn::ParseTimelineAsset(
        *json, [&load](const std::string& path) { return load.Get<spn::AnimationClip>(path); }, failure);
    if (!timeline) load.Fail(failure.message, failure.at);
    return timeline;
});
