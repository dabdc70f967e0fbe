/*
 * Feeds known frame times to FrameStats and checks the summary, its text and the limit on how many
 * frames are kept.
 */
#include <gtest/gtest.h>

#include "engine/host/FrameStats.hpp"

namespace spn {
namespace {

TEST(FrameStats, PercentilesAreTheTimesThatShareOfFramesStaysWithin) {
    FrameStats stats;
    EXPECT_EQ(stats.Summarize().frames, 0u);
    EXPECT_EQ(stats.Summarize().framesPerSecond, 0.0);
    // 100 frames: 1 ms to 100 ms, given out of order.
    for (int i = 100; i >= 1; --i) stats.Add(i * 1e-3);
    // The times add up to 5050 ms, so the rate is 100 / 5.05 = 19.8 frames per second. With 100
    // samples each percentile is the sample of that rank: the 95th smallest is 95 ms.
    const FrameStats::Summary s = stats.Summarize();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.median, 50e-3);
    EXPECT_DOUBLE_EQ(s.p95, 95e-3);
    EXPECT_DOUBLE_EQ(s.p99, 99e-3);
    EXPECT_NEAR(s.framesPerSecond, 100.0 / 5.05, 1e-9);
    EXPECT_EQ(FrameStats::Describe(s),
              "100 frames: frame time median 50.00 ms, 95th percentile 95.00 ms, 99th percentile 99.00 ms; 19.8 frames "
              "per second");
}

TEST(FrameStats, KeepsOnlyTheLastFramesWhenAsked) {
    FrameStats recent(3);
    // With room for three, the 0.5 s frames drop out and leave 0.01, 0.02 and 0.03.
    for (double t : {0.5, 0.5, 0.5, 0.01, 0.02, 0.03}) recent.Add(t);
    const FrameStats::Summary s = recent.Summarize();
    EXPECT_EQ(s.frames, 3u);
    EXPECT_DOUBLE_EQ(s.median, 0.02);
    EXPECT_DOUBLE_EQ(s.p99, 0.03);
    FrameStats one;
    one.Add(0.016);
    EXPECT_DOUBLE_EQ(one.Summarize().p99, 0.016);
}

}  // namespace
}  // namespace spn
