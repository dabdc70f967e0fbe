/*
 * Computes how much of the incoming camera shows at a given moment of a blend. WeightAt turns
 * elapsed seconds into a 0..1 fraction and shapes it by the style, passing it to EvaluateCurve for
 * a custom curve.
 */
#include "packages/vcam/CameraBlendDefinition.hpp"

#include <algorithm>

#include "engine/math/Mathf.hpp"

namespace spn {

void CurveKey::Describe(RecordBuilder<CurveKey>& r) {
    r.Field("time", &CurveKey::time);
    r.Field("value", &CurveKey::value);
    r.Field("inTangent", &CurveKey::inTangent);
    r.Field("outTangent", &CurveKey::outTangent);
}

float EvaluateCurve(const std::vector<CurveKey>& keys, float t) {
    // With no keys the fraction passes through unchanged, so a Custom blend without a curve runs
    // linearly.
    if (keys.empty()) return t;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The checks above leave t strictly between the first and last key times, so with ascending
    // keys there is a key on both sides.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite: the values at both ends, the tangents scaled to the segment's length.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * span * b.inTangent;
}

float CameraBlendDefinition::WeightAt(float elapsed) const {
    // Has to come before the division, since a blend over no time counts as a cut.
    if (IsCut()) return 1.0f;
    const float s = math::Clamp01(elapsed / time);
    switch (style) {
        // A quarter of the way in, the weight is 0.0625 * 2.5 = 0.15625.
        case CameraBlendStyle::EaseInOut: return s * s * (3.0f - 2.0f * s);
        // Steep tangents can carry the curve outside 0..1 between keys, hence the clamp.
        case CameraBlendStyle::Custom: return math::Clamp01(EvaluateCurve(customCurve, s));
        default: return s;
    }
}

void CameraBlendDefinition::Describe(RecordBuilder<CameraBlendDefinition>& r) {
    r.Field("style", &CameraBlendDefinition::style);
    r.Field("time", &CameraBlendDefinition::time);
    r.Field("customCurve", &CameraBlendDefinition::customCurve);
}

}  // namespace spn
