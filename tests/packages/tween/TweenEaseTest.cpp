#include <gtest/gtest.h>

#include <string>

#include "packages/tween/TweenEase.hpp"

namespace spn {
namespace {

struct EaseCase {
    TweenEase ease;
    float atQuarter;
    float atHalf;
};

// The standard curves at a quarter and at half way.
constexpr EaseCase kCases[] = {
    {TweenEase::Linear, 0.25f, 0.5f},
    {TweenEase::InQuad, 0.0625f, 0.25f},
    {TweenEase::OutQuad, 0.4375f, 0.75f},
    {TweenEase::InOutQuad, 0.125f, 0.5f},
    {TweenEase::InCubic, 0.015625f, 0.125f},
    {TweenEase::OutCubic, 0.578125f, 0.875f},
    {TweenEase::InOutCubic, 0.0625f, 0.5f},
    {TweenEase::InSine, 0.0761205f, 0.2928932f},
    {TweenEase::OutSine, 0.3826834f, 0.7071068f},
    {TweenEase::InOutSine, 0.1464466f, 0.5f},
    {TweenEase::OutBack, 0.8174097f, 1.0876975f},   // overshoots the end
    {TweenEase::InBack, -0.0641365f, -0.0876975f},  // pulls back before it goes
    {TweenEase::OutElastic, 0.9116117f, 1.015625f},
    {TweenEase::OutBounce, 0.4726563f, 0.765625f},
};

TEST(TweenEase, EveryEaseRunsFromZeroToOneThroughItsCurve) {
    ASSERT_EQ(std::size(kCases), EnumNames(TweenEase{}).size()) << "every ease has a row";
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(std::string(EnumNames(TweenEase{})[static_cast<size_t>(c.ease)].name));
        EXPECT_NEAR(EaseProgress(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseProgress(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseProgress(c.ease, 0.25f), c.atQuarter, 1e-5f);
        EXPECT_NEAR(EaseProgress(c.ease, 0.5f), c.atHalf, 1e-5f);
        // Outside 0..1 the ends hold, so a late frame cannot push a value past its end.
        EXPECT_NEAR(EaseProgress(c.ease, 1.5f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseProgress(c.ease, -0.5f), 0.0f, 1e-6f);
    }
}

}  // namespace
}  // namespace spn
