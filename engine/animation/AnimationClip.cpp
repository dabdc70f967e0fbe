/*
 * Evaluates keyframe curves at a given time, turns the root bone's curves into motion over a span,
 * finds the events that playback passes, and reads clips from JSON. Pose queries bring the
 * playback time into the clip first, then blend the two keys around it. Root motion and events
 * take a span of unwrapped playback time instead and split it at loop ends, so a frame that
 * crosses the end counts both sides. Sampling relies on keys sorted by time: the parser checks
 * this, and a clip filled in by code must keep to it as well.
 */
#include "engine/animation/AnimationClip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/animation/AssetJson.hpp"
#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Rotations.hpp"

namespace spn {

namespace {

// Atomic, so that clips constructed on different threads at once still get different ids.
std::atomic<uint64_t> g_nextClipId{1};

// Whole loops a single query walks at most: a frame never needs more, and a wild time stays cheap.
constexpr int kMaxLoopsPerQuery = 1000;

// upper_bound finds the first key later than t, and one step back is the key wanted. With keys at
// 0, 1, 1, 2 and t = 1 that is index 2, the later of the equal pair, so two keys at one time make
// a jump. The max covers a t before the first key, which would give -1.
template <class Key>
size_t SegmentStart(const std::vector<Key>& keys, float t) {
    // Last key at or before t (keys sorted by time, at least two).
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - keys.begin()) - 1));
}

template <class Key>
float SegmentFactor(const Key& a, const Key& b, float t) {
    // Two keys at the same time have no span to divide by; the factor 1 then picks b.
    const float span = b.time - a.time;
    return span > 0.0f ? math::Clamp01((t - a.time) / span) : 1.0f;
}

glm::vec3 SampleVec3(const std::vector<Vec3Key>& keys, float t) {
    // The list must not be empty, since front() and back() are undefined then; PositionAt,
    // RotationAt and ScaleAt check that before they call.
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t i = SegmentStart(keys, t);
    const Vec3Key& a = keys[i];
    // A NaN time fails both end tests and makes i the last key; the min keeps i + 1 inside the
    // list.
    const Vec3Key& b = keys[std::min(i + 1, keys.size() - 1)];
    return glm::mix(a.value, b.value, SegmentFactor(a, b, t));
}

glm::quat SampleQuat(const std::vector<QuatKey>& keys, float t) {
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t i = SegmentStart(keys, t);
    const QuatKey& a = keys[i];
    const QuatKey& b = keys[std::min(i + 1, keys.size() - 1)];
    return math::Slerp(a.value, b.value, SegmentFactor(a, b, t));
}

}  // namespace

glm::vec3 BoneCurves::PositionAt(float t) const { return position.empty() ? glm::vec3(0.0f) : SampleVec3(position, t); }

// Euler keys are blended as angles before the conversion, so keys of 0 and 360 degrees make a full
// turn, with 180 halfway. As quaternions the same two keys would stand still.
glm::quat BoneCurves::RotationAt(float t) const {
    if (!rotation.empty()) return SampleQuat(rotation, t);
    if (!eulerRotation.empty()) return math::Euler(SampleVec3(eulerRotation, t));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::vec3 BoneCurves::ScaleAt(float t) const { return scale.empty() ? glm::vec3(1.0f) : SampleVec3(scale, t); }

AnimationClip::AnimationClip() : id_(g_nextClipId++) {}

// A clip without length has just the time 0, and testing that first keeps a zero length out of
// Repeat. Without loop, times past the end hold the last pose.
float AnimationClip::WrapTime(float t) const {
    if (length <= 0.0f) return 0.0f;
    if (loop) return math::Repeat(t, length);
    return math::Clamp(t, 0.0f, length);
}

BonePose AnimationClip::Sample(size_t index, float t) const {
    BonePose pose;
    // An index past the curves gives a pose with nothing set, as does a bone whose properties have
    // no keys.
    if (index >= curves.size()) return pose;
    const BoneCurves& c = curves[index];
    const float at = WrapTime(t);
    const bool isRoot = static_cast<int>(index) == rootCurve;
    // Posing position or rotation here would overwrite the place that root motion has moved the
    // object to. Scale is no part of root motion, so it is still posed.
    if (isRoot && c.path.empty()) {
        if (c.HasScale()) pose.scale = c.ScaleAt(at);
        return pose;
    }
    if (c.HasPosition()) {
        glm::vec3 p = c.PositionAt(at);
        if (isRoot) {
            // Ground position is pinned to the clip's start: a root that starts at (0, 1, 0) and
            // is keyed at (0.5, 1.1, 2) now gets (0, 1.1, 0).
            const glm::vec3 start = c.PositionAt(0.0f);
            p.x = start.x;
            p.z = start.z;
        }
        pose.position = p;
    }
    if (c.HasRotation()) pose.rotation = c.RotationAt(isRoot ? 0.0f : at);
    if (c.HasScale()) pose.scale = c.ScaleAt(at);
    return pose;
}

// Motion from clip time a to b, seen from the root's own orientation at a, so it can be applied
// whichever way the object faces. Needs a valid rootCurve, which RootDelta checks. The times are
// not wrapped, so that length itself can be passed as the end of a loop.
RootMotion AnimationClip::RootSegment(float a, float b) const {
    const BoneCurves& c = curves[static_cast<size_t>(rootCurve)];
    const glm::quat qa = c.RotationAt(a);
    const glm::quat back = math::Inverse(qa);
    return {back * (c.PositionAt(b) - c.PositionAt(a)), glm::normalize(back * c.RotationAt(b))};
}

RootMotion AnimationClip::RootDelta(float from, float to) const {
    if (rootCurve < 0 || from == to) return {};
    // Both times are clamped into the clip here, so playback beyond the end of a clip that doesn't
    // loop adds no motion.
    if (!loop || length <= 0.0f) return RootSegment(WrapTime(from), WrapTime(to));
    // With length 1, going from 0.75 to 2.25 gives loops 0 and 2 and clip times 0.75 and 0.25. The
    // sum is then 0.75 to 1, one whole loop, and 0 to 0.25. Backwards, from 2.25 to 0.75, it is
    // 0.25 to 0, one loop from 1 to 0, and 1 to 0.75.
    const float c0 = std::floor(from / length);
    const float c1 = std::floor(to / length);
    const float f0 = from - c0 * length;
    const float f1 = to - c1 * length;
    if (c0 == c1) return RootSegment(f0, f1);
    const bool forward = to > from;
    const float edgeOut = forward ? length : 0.0f;  // where playback leaves a loop
    const float edgeIn = forward ? 0.0f : length;   // and comes into the next
    RootMotion total = RootSegment(f0, edgeOut);
    const RootMotion whole = RootSegment(edgeIn, edgeOut);
    // The first and last loop are added separately, so neighbouring loops leave 0 whole ones
    // between them.
    const int full = std::min(kMaxLoopsPerQuery, static_cast<int>(std::fabs(c1 - c0)) - 1);
    for (int i = 0; i < full; ++i) total = total.Then(whole);
    return total.Then(RootSegment(edgeIn, f1));
}

void AnimationClip::CollectEvents(float from, float to, bool includeStart,
                                  std::vector<const AnimationEvent*>& out) const {
    // The start is normally left out and the end counted, so when one frame's `to` is the next
    // frame's `from`, an event on the border is collected once. Backward playback collects
    // nothing. Results are appended to `out` and point into `events`, so they hold as long as that
    // vector is unchanged.
    if (events.empty() || to < from || (to == from && !includeStart)) return;
    auto passes = [&](float moment) { return (includeStart ? moment >= from : moment > from) && moment <= to; };
    if (!loop || length <= 0.0f) {
        for (const AnimationEvent& e : events)
            if (passes(e.time)) out.push_back(&e);
        return;
    }
    // Each event is tried at its moment in each loop touched. With length 1, an event at 0.5 and a
    // span from 0.75 to 2.5, the moments are 0.5, 1.5 and 2.5, and the last two pass.
    const float firstLoop = std::floor(from / length);
    const float lastLoop = std::min(std::floor(to / length), firstLoop + kMaxLoopsPerQuery);
    for (float k = firstLoop; k <= lastLoop; k += 1.0f)
        for (const AnimationEvent& e : events)
            if (passes(k * length + e.time)) out.push_back(&e);
}

// --- JSON form ---

namespace {

using namespace assetjson;

std::vector<Vec3Key> ReadVec3Keys(const Json& keys, const std::string& where) {
    std::vector<Vec3Key> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = At(where, i);
        ExpectObject(keys[i], at);
        OnlyKeys(keys[i], at, {"time", "value"});
        out.push_back({RequireFloat(keys[i], "time", at), Vec3(Require(keys[i], "value", at), At(at, "value"))});
    }
    return out;
}

std::vector<QuatKey> ReadQuatKeys(const Json& keys, const std::string& where) {
    std::vector<QuatKey> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = At(where, i);
        ExpectObject(keys[i], at);
        OnlyKeys(keys[i], at, {"time", "value"});
        const Json& v = Require(keys[i], "value", at);
        const std::string valueAt = At(at, "value");
        if (!v.is_array() || v.size() != 4) Fail(valueAt, "expects a quaternion [x, y, z, w]", &v);
        // The file has w last, but glm's constructor takes it first.
        const glm::quat q(Number(v[3], At(valueAt, 3)), Number(v[0], At(valueAt, 0)), Number(v[1], At(valueAt, 1)),
                          Number(v[2], At(valueAt, 2)));
        const float length = glm::length(q);
        // Written as a negation so that a NaN length is refused too. The next test catches
        // components so large that their squares overflow a float.
        if (!(length > 1e-6f)) Fail(valueAt, "a rotation quaternion cannot be zero", &v);
        if (!std::isfinite(length)) Fail(valueAt, "a rotation quaternion this long cannot be normalised", &v);
        out.push_back({RequireFloat(keys[i], "time", at), glm::normalize(q)});
    }
    return out;
}

template <class Key>
void CheckKeyTimes(const std::vector<Key>& keys, const std::string& where) {
    // An emptiness test is how the rest of the code tells whether a property is keyed, so an empty
    // key list can't be let through. Equal times are allowed and make a jump.
    if (keys.empty()) Fail(where, "a curve needs at least one key");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time < 0.0f) Fail(At(where, i), "key time cannot be negative");
        if (i > 0 && keys[i].time < keys[i - 1].time) Fail(At(where, i), "keys must be in time order", nullptr);
    }
}

// Reads just the last key of each curve, which is the latest one because CheckKeyTimes has already
// run.
float LastKeyTime(const BoneCurves& c) {
    float last = 0.0f;
    for (const auto* keys : {&c.position, &c.eulerRotation, &c.scale})
        if (!keys->empty()) last = std::max(last, keys->back().time);
    if (!c.rotation.empty()) last = std::max(last, c.rotation.back().time);
    return last;
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& json, assetjson::ParseFailure& failure) {
    // The order of the parts matters: the default length needs the curves' keys, and events are
    // checked against the length. A format error anywhere drops the half-built clip.
    try {
        ExpectObject(json, "");
        OnlyKeys(json, "", {"length", "loop", "rootMotion", "curves", "events"});
        auto clip = std::make_shared<AnimationClip>();
        clip->loop = Bool(json, "loop", "", false);

        const Json& curves = ArrayOrEmpty(json, "curves", "");
        for (size_t i = 0; i < curves.size(); ++i) {
            const std::string at = At("curves", i);
            const Json& c = curves[i];
            ExpectObject(c, at);
            OnlyKeys(c, at, {"path", "property", "keys"});
            const std::string path = String(c, "path", at);
            const std::string property = RequireString(c, "property", at);
            const Json& keys = Require(c, "keys", at);
            if (!keys.is_array()) Fail(At(at, "keys"), "expects an array of keys");
            // Entries with the same path are gathered into one BoneCurves, so a path occurs once
            // in the clip. After push_back the iterator must be taken anew, since the vector may
            // have moved.
            auto bone = std::find_if(clip->curves.begin(), clip->curves.end(),
                                     [&](const BoneCurves& b) { return b.path == path; });
            if (bone == clip->curves.end()) {
                clip->curves.push_back({});
                bone = clip->curves.end() - 1;
                bone->path = path;
            }
            const std::string keysAt = At(at, "keys");
            auto setOnce = [&](auto& slot, auto&& read) {
                if (!slot.empty()) Fail(at, "\"" + path + "\" already has a " + property + " curve", &c);
                slot = read(keys, keysAt);
                CheckKeyTimes(slot, keysAt);
            };
            if (property == "localPosition")
                setOnce(bone->position, ReadVec3Keys);
            else if (property == "localScale")
                setOnce(bone->scale, ReadVec3Keys);
            else if (property == "localRotation" || property == "localEulerAngles") {
                // setOnce sees just the slot it fills, so this test is what stops a bone from
                // having both quaternion and Euler keys.
                if (bone->HasRotation()) Fail(at, "\"" + path + "\" already has a rotation curve", &c);
                if (property == "localRotation")
                    setOnce(bone->rotation, ReadQuatKeys);
                else
                    setOnce(bone->eulerRotation, ReadVec3Keys);
            } else
                Fail(At(at, "property"),
                     "unknown property \"" + property +
                         "\" (one of: localPosition, localRotation, localEulerAngles, localScale)",
                     c.Member("property"));
        }

        float lastKey = 0.0f;
        for (const BoneCurves& c : clip->curves) lastKey = std::max(lastKey, LastKeyTime(c));
        // A given length may differ from the last key's time: a shorter one cuts the later keys
        // off, a longer one holds the final values.
        clip->length = Float(json, "length", "", lastKey);
        if (clip->length < 0.0f) Fail("length", "cannot be negative");

        if (const Json* root = json.Member("rootMotion")) {
            if (!root->is_string()) Fail("rootMotion", "expects the path of the root bone's curves");
            const std::string path = root->get<std::string>();
            for (size_t i = 0; i < clip->curves.size(); ++i)
                if (clip->curves[i].path == path) clip->rootCurve = static_cast<int>(i);
            if (clip->rootCurve < 0)
                Fail("rootMotion", "no curves for \"" + path + "\" to take root motion from", root);
            const BoneCurves& r = clip->curves[static_cast<size_t>(clip->rootCurve)];
            if (!r.HasPosition() && !r.HasRotation())
                Fail("rootMotion", "\"" + path + "\" has no position or rotation curve");
        }

        const Json& events = ArrayOrEmpty(json, "events", "");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = At("events", i);
            ExpectObject(events[i], at);
            OnlyKeys(events[i], at, {"time", "function", "argument"});
            AnimationEvent e;
            e.time = RequireFloat(events[i], "time", at);
            e.function = RequireString(events[i], "function", at);
            e.argument = OptionalArgument(events[i], "argument", at);
            if (e.function.empty()) Fail(At(at, "function"), "names no operation");
            if (e.time < 0.0f || e.time > clip->length)
                Fail(At(at, "time"), "lies outside the clip (0 to " + std::to_string(clip->length) + " s)",
                     events[i].Member("time"));
            clip->events.push_back(std::move(e));
        }
        // Stable, so events at the same time keep their order in the file and are collected in
        // that order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return clip;
    } catch (const FormatError& e) {
        failure = {e.what(), e.at};
        return nullptr;
    }
}

}  // namespace spn

SPN_REGISTER_ASSET_LOADER(spn::AnimationClip, [](spn::AssetLoad& load) -> std::shared_ptr<spn::AnimationClip> {
    const spn::Json* json = load.ReadJson();
    if (!json) return nullptr;
    spn::assetjson::ParseFailure failure;
    auto clip = spn::ParseAnimationClip(*json, failure);
    if (!clip) load.Fail(failure.message, failure.at);
    return clip;
});
