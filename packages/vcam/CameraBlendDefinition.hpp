#pragma once
#include <array>
#include <vector>

#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {

// How the view moves from one virtual camera to the next.
enum class CameraBlendStyle {
    Cut = 0,        // at once; the duration is ignored
    EaseInOut = 1,  // slow start, slow finish
    Linear = 2,
    Custom = 3,     // follows customCurve
};
constexpr auto EnumNames(CameraBlendStyle) {
    return std::to_array<EnumName<CameraBlendStyle>>({
        {"Cut", CameraBlendStyle::Cut},
        {"EaseInOut", CameraBlendStyle::EaseInOut},
        {"Linear", CameraBlendStyle::Linear},
        {"Custom", CameraBlendStyle::Custom},
    });
}

// One key of a blend curve: at `time` (0..1 of the blend) the incoming camera's weight is
// `value`; the tangents shape the curve on either side (0 gives a flat, eased key).
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    static void Describe(RecordBuilder<CurveKey>& r);
};

// Weight of a keyed curve at t: cubic between neighbouring keys (keys in ascending time),
// held flat before the first key and after the last; 0..1 is not enforced here.
float EvaluateCurve(const std::vector<CurveKey>& keys, float t);

// A blend as scenes write it: {"style": "EaseInOut", "time": 2}.
struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;                 // seconds
    std::vector<CurveKey> customCurve;  // over the blend's 0..1, used by the Custom style

    static CameraBlendDefinition Cut() { return {CameraBlendStyle::Cut, 0.0f, {}}; }
    static CameraBlendDefinition EaseInOut(float seconds) { return {CameraBlendStyle::EaseInOut, seconds, {}}; }
    static CameraBlendDefinition Linear(float seconds) { return {CameraBlendStyle::Linear, seconds, {}}; }

    // A switch that takes no time: the Cut style, or any style over no time.
    bool IsCut() const { return style == CameraBlendStyle::Cut || !(time > 0.0f); }
    // The incoming camera's weight, 0..1, `elapsed` seconds into the blend.
    float WeightAt(float elapsed) const;

    static void Describe(RecordBuilder<CameraBlendDefinition>& r);
};

}  // namespace spn
