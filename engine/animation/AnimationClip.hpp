#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AssetJson.hpp"
#include "engine/animation/RootMotion.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/reflect/Argument.hpp"
#include "engine/reflect/Json.hpp"

namespace spn {

struct Vec3Key {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};
struct QuatKey {
    float time = 0.0f;
    glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// The keyed properties of one transform, named by its path below the animator's object
// ("" is that object itself). Values between keys are interpolated linearly (rotations
// along the short arc); before the first key and after the last the end value holds.
struct BoneCurves {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;       // keyed as quaternions
    std::vector<Vec3Key> eulerRotation;  // or keyed as Euler degrees, interpolated per angle
    std::vector<Vec3Key> scale;

    bool HasPosition() const { return !position.empty(); }
    bool HasRotation() const { return !rotation.empty() || !eulerRotation.empty(); }
    bool HasScale() const { return !scale.empty(); }
    glm::vec3 PositionAt(float t) const;
    glm::quat RotationAt(float t) const;
    glm::vec3 ScaleAt(float t) const;
};

// A call made when playback passes a moment of the clip: the registered operation
// `function` on the components of the animator's object, with an optional argument.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    Argument argument;
};

// One pose of a clip's bone: the properties it keys at some time.
struct BonePose {
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;
};

// Keyframed motion of a hierarchy of transforms, with events and optionally root motion:
// the curves of the designated root bone are not posed but turned into the displacement
// and turn of the animator's object, frame by frame.
class AnimationClip : public Asset {
public:
    AnimationClip();

    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<BoneCurves> curves;
    std::vector<AnimationEvent> events;  // sorted by time
    int rootCurve = -1;                  // index into curves, -1 without root motion

    // Distinguishes clips for caches even when one is freed and another takes its address.
    uint64_t id() const { return id_; }
    bool hasRootMotion() const { return rootCurve >= 0; }

    // Time within the clip for a playback time that may run past its end.
    float WrapTime(float t) const;
    // The pose of curve `index` at playback time t. The root curve keeps its start position
    // across the ground (its height still moves) and its start rotation: that motion is the
    // root motion's. A root curve on the animator's own object poses nothing.
    BonePose Sample(size_t index, float t) const;
    // Root motion between two playback times (either order), counting whole loops.
    RootMotion RootDelta(float from, float to) const;
    // Events whose moment playback passes going from `from` to `to` (from < moment <= to;
    // from <= moment when includeStart), loop by loop, in order.
    void CollectEvents(float from, float to, bool includeStart, std::vector<const AnimationEvent*>& out) const;

private:
    RootMotion RootSegment(float a, float b) const;
    uint64_t id_;
};

// Reads a clip from its JSON form; null with `failure` set when the file is not a valid clip.
//   { "length": 1, "loop": true, "rootMotion": "",
//     "curves": [ { "path": "Hips", "property": "localPosition" | "localRotation" (quaternion [x, y, z, w])
//                   | "localEulerAngles" (degrees) | "localScale",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ],
//     "events": [ { "time": 0.5, "function": "Footstep", "argument": 1 } ] }
// "length" defaults to the last key's time; "rootMotion" names the root bone's path.
std::shared_ptr<AnimationClip> ParseAnimationClip(const Json& json, assetjson::ParseFailure& failure);

}  // namespace spn
