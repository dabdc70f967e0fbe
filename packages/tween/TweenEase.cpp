/*
 * Maps linear progress to eased progress with one closed formula per ease and no state.
 * EaseProgress cleans its input first, so the formulas and the bounce helper see only 0..1.
 */
#include "packages/tween/TweenEase.hpp"

#include <cmath>
#include <numbers>

#include "engine/math/Mathf.hpp"

namespace spn {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // the customary overshoot: about 10 % past the end

// Four equally steep parabolas, each shifted and lifted so that neighbours meet at 1. At t = 1 /
// 2.75 the first gives 7.5625 / 7.5625 = 1, and the second, 0.5 / 2.75 left of its centre, gives
// 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseProgress(TweenEase ease, float t) {
    t = std::isnan(t) ? 0.0f : math::Clamp01(t);
    const float u = 1.0f - t;
    switch (ease) {
        case TweenEase::Linear:
            return t;
        case TweenEase::InQuad:
            return t * t;
        case TweenEase::OutQuad:
            return 1.0f - u * u;
        case TweenEase::InOutQuad:
            // The halves join at t = 0.5: 2 * 0.25 = 0.5 and 1 - 2 * 0.25 = 0.5.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case TweenEase::InCubic:
            return t * t * t;
        case TweenEase::OutCubic:
            return 1.0f - u * u * u;
        case TweenEase::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case TweenEase::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case TweenEase::OutSine:
            return std::sin(t * kPi * 0.5f);
        case TweenEase::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        case TweenEase::OutBack:
            // At u = 1 this is 1 - (2.70158 - 1.70158) = 0; near the end the bracket turns
            // negative, which lifts the result above 1.
            return 1.0f - u * u * ((kBack + 1.0f) * u - kBack);
        case TweenEase::InBack:
            return t * t * ((kBack + 1.0f) * t - kBack);
        case TweenEase::OutElastic:
            // The ends are returned as they are because the sine has not quite died away: at t = 1
            // the formula gives about 1.0005.
            if (t <= 0.0f || t >= 1.0f) return t;
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
        case TweenEase::OutBounce:
            return OutBounce(t);
    }
    return t;
}

}  // namespace spn
