#pragma once
#include <array>

#include "engine/reflect/EnumNames.hpp"

namespace spn {

// The shape of a tween's progress over its duration. In* start slowly, Out* end slowly,
// InOut* do both; Back overshoots, Elastic springs past the end and settles, Bounce lands
// with diminishing hops.
enum class TweenEase {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    InBack,
    OutElastic,
    OutBounce,
};
constexpr auto EnumNames(TweenEase) {
    return std::to_array<EnumName<TweenEase>>({
        {"Linear", TweenEase::Linear},
        {"InQuad", TweenEase::InQuad},
        {"OutQuad", TweenEase::OutQuad},
        {"InOutQuad", TweenEase::InOutQuad},
        {"InCubic", TweenEase::InCubic},
        {"OutCubic", TweenEase::OutCubic},
        {"InOutCubic", TweenEase::InOutCubic},
        {"InSine", TweenEase::InSine},
        {"OutSine", TweenEase::OutSine},
        {"InOutSine", TweenEase::InOutSine},
        {"OutBack", TweenEase::OutBack},
        {"InBack", TweenEase::InBack},
        {"OutElastic", TweenEase::OutElastic},
        {"OutBounce", TweenEase::OutBounce},
    });
}

// Eased progress for linear progress t: 0 at t = 0 and 1 at t = 1 for every ease (Back and
// Elastic leave 0..1 in between). t is clamped to 0..1 first.
float EaseProgress(TweenEase ease, float t);

}  // namespace spn
