/*
 * Exercises the paint canvas on bare textures, with no world or mesh around it. The canvas keeps a
 * running count for a channel and threshold once it has been asked for one, and paints adjust that
 * count instead of scanning the texture again. Several tests therefore compare CountOver, the kept
 * figure, with RecountOver, which is worked out afresh. The others check which texels a brush
 * reaches, how the texture's version moves, how thin coats add up, and what broken input does.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "packages/paint/PaintCanvas.hpp"

namespace spn {
namespace {

struct Key {
    PaintChannel channel;
    float threshold;
};
// One key for each channel, with low, middle and high thresholds, so that a stroke can move some
// counts and leave others alone.
constexpr Key kKeys[] = {
    {PaintChannel::Red, 0.5f}, {PaintChannel::Green, 0.1f}, {PaintChannel::Blue, 0.9f}, {PaintChannel::Alpha, 0.5f}};

void ExpectCountsMatchARecount(PaintCanvas& canvas) {
    for (const Key& key : kKeys)
        EXPECT_EQ(canvas.CountOver(key.channel, key.threshold), canvas.RecountOver(key.channel, key.threshold))
            << "channel " << static_cast<int>(key.channel) << " over " << key.threshold;
}

TEST(PaintCanvas, KeptCountsEqualAFullRecountAfterRandomStrokes) {
    PaintCanvas canvas(Texture::Create(64, 48, glm::vec4(0, 0, 0, 1)));
    for (const Key& key : kKeys) canvas.CountOver(key.channel, key.threshold);  // start keeping them
    // The fixed seed gives the same generator sequence on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> place(-20.0f, 80.0f);  // partly off the texture
    for (int stroke = 0; stroke < 400; ++stroke) {
        const glm::vec4 colour(unit(rng), unit(rng), unit(rng), unit(rng));
        const float opacity = stroke % 3 == 0 ? 1.0f : unit(rng);
        // Every fourth stroke is a rectangle, the rest are discs. A rectangle's sides are cut to 0
        // to 29 texels, so empty ones can occur too.
        if (stroke % 4 == 0) {
            const int x = static_cast<int>(place(rng));
            const int y = static_cast<int>(place(rng));
            canvas.PaintRect(x, y, static_cast<int>(unit(rng) * 30), static_cast<int>(unit(rng) * 30), colour, opacity);
        } else {
            canvas.PaintDisc({place(rng), place(rng)}, unit(rng) * 12.0f, colour, opacity);
        }
        // Fill sets the counts outright: red 0.7 and blue 1.0 are over their thresholds, green 0.0
        // and alpha 0.2 are under. Stroke 200 is also a multiple of 50, so the check just below
        // sees the result before another stroke.
        if (stroke == 200) canvas.Fill(glm::vec4(0.7f, 0.0f, 1.0f, 0.2f));
        if (stroke % 50 == 0) {
            SCOPED_TRACE(testing::Message() << "after stroke " << stroke);
            ExpectCountsMatchARecount(canvas);
        }
    }
    ExpectCountsMatchARecount(canvas);
}

TEST(PaintCanvas, ChangesMadeBehindItsBackAreCountedAgain) {
    auto texture = Texture::Create(8, 8, glm::vec4(0, 0, 0, 1));
    PaintCanvas canvas(texture);
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 0);
    // Written straight to the texture, past the canvas, which must notice that its kept count of 0
    // no longer holds.
    texture->SetPixel(3, 3, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 1);
    texture->SetPixel(4, 4, glm::vec4(1, 0, 0, 1));
    canvas.PaintDisc({0.5f, 0.5f}, 0.5f, glm::vec4(1, 0, 0, 1));  // a paint after the change still sees it
    // The texels are (3, 3), (4, 4) and (0, 0), the only one the disc reaches. Adding just the
    // disc's change to the last count would give 2.
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 3);
}

TEST(PaintCanvas, ADiscCoversTheTexelsWhoseCentresItReachesAndBumpsTheVersionOnce) {
    auto texture = Texture::Create(100, 100, glm::vec4(0, 0, 0, 1));
    PaintCanvas canvas(texture);
    const uint64_t before = texture->version;
    const glm::vec2 centre(40.3f, 61.8f);
    const float radius = 7.5f;
    const int64_t changed = canvas.PaintDisc(centre, radius, glm::vec4(1, 0, 0, 1));
    // One step for the whole disc, however many texels it changed.
    EXPECT_EQ(texture->version, before + 1);
    int64_t inside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - centre;
            // A centre exactly on the rim is reached, hence <= here.
            const bool reached = glm::dot(d, d) <= radius * radius;
            inside += reached;
            ASSERT_EQ(texture->GetPixel(x, y).r > 0.5f, reached) << x << ", " << y;
        }
    EXPECT_EQ(changed, inside);
    // Painting the same again changes nothing and leaves the version alone.
    EXPECT_EQ(canvas.PaintDisc(centre, radius, glm::vec4(1, 0, 0, 1)), 0);
    // An unchanged version tells whoever watches it that there is nothing new to pick up.
    EXPECT_EQ(texture->version, before + 1);
    // A brush smaller than a texel still marks the one under it.
    EXPECT_EQ(canvas.PaintDisc({3.9f, 3.1f}, 0.1f, glm::vec4(0, 1, 0, 1)), 1);
    EXPECT_GT(texture->GetPixel(3, 3).g, 0.5f);
}

TEST(PaintCanvas, LightCoatsBuildUpToTheColour) {
    auto texture = Texture::Create(1, 1, glm::vec4(0, 0, 0, 1));
    PaintCanvas canvas(texture);
    int coats = 0;
    // The limit of 1000 ends the loop if the paint gets stuck short of full red; the check below
    // then fails.
    while (texture->GetPixel(0, 0).r < 1.0f && coats < 1000) {
        canvas.PaintRect(0, 0, 1, 1, glm::vec4(1, 0, 0, 1), 0.01f);
        ++coats;
    }
    EXPECT_EQ(texture->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_GT(coats, 50);   // a share of the distance each time...
    // Taking 1% of what is left each time gives only about 0.95 after 300 coats, so the last
    // stretch has to close faster than that share alone.
    EXPECT_LT(coats, 300);  // ...but never stuck short of it
}

TEST(PaintCanvas, OutOfRangeAndBrokenInputPaintsNothing) {
    auto texture = Texture::Create(16, 16, glm::vec4(0, 0, 0, 1));
    PaintCanvas canvas(texture);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(canvas.PaintDisc({nan, 3}, 4, glm::vec4(1)), 0);
    // The disc ends short of the texture, as its centre is about 1.41e30 away and its radius is
    // 1e30. Squaring either overflows a float to infinity, so comparing squares can't settle it.
    EXPECT_EQ(canvas.PaintDisc({1e30f, -1e30f}, 1e30f, glm::vec4(1)), 0);
    EXPECT_EQ(canvas.PaintDisc({3, 3}, 4, glm::vec4(1), nan), 0);
    // x + width is more than an int can hold; wrapped round to a negative number it would give a
    // wrong right edge.
    EXPECT_EQ(canvas.PaintRect(2147483000, 0, 2147483000, 16, glm::vec4(1)), 0);
    // Covers -5 to -3 on both axes, so it ends before the first texel.
    EXPECT_EQ(canvas.PaintRect(-5, -5, 3, 3, glm::vec4(1)), 0);
    EXPECT_EQ(canvas.PaintDisc({8, 8}, 1e30f, glm::vec4(1)), 256);  // a huge brush covers what there is
    // A canvas without a texture takes paint and count calls and answers 0.
    PaintCanvas empty;
    EXPECT_EQ(empty.PaintDisc({1, 1}, 4, glm::vec4(1)), 0);
    EXPECT_EQ(empty.CountOver(PaintChannel::Red, 0.5f), 0);
}

// A counted area (the texels a mesh shows): counts and fills take its texels alone, kept counts
// still match a recount as strokes go over its edges, and an area of the wrong size counts all.
TEST(PaintCanvas, WithACountedAreaOnlyItsTexelsCount) {
    PaintCanvas canvas(Texture::Create(20, 10, glm::vec4(0, 0, 0, 1)));
    std::vector<uint8_t> left(200, 0);
    // Marks columns 0 to 7 of each 20-wide row: 8 * 10 = 80 of the 200 texels.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 8; ++x) left[static_cast<size_t>(y * 20 + x)] = 1;
    canvas.SetCountedArea(left);
    EXPECT_EQ(canvas.countedTexels(), 80);
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 0);
    canvas.PaintRect(8, 0, 12, 10, {1, 0, 0, 1});  // all outside
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 0);
    // Covers columns 5 to 9, of which 5, 6 and 7 are in the area: 3 * 10 = 30.
    canvas.PaintRect(5, 0, 5, 10, {1, 0, 0, 1});  // three columns inside
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 30);
    // Reaches from x = 3.5 to 11.5, across the area's edge at 8, so the kept counts must take in
    // only part of what it changes.
    canvas.PaintDisc({7.5f, 5.0f}, 4.0f, {0.2f, 1, 0, 1}, 0.5f);
    ExpectCountsMatchARecount(canvas);
    canvas.Fill({1, 1, 1, 1});
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 80);
    ExpectCountsMatchARecount(canvas);

    // 7 entries can't describe 200 texels, so the area is dropped and the whole texture counts
    // again.
    canvas.SetCountedArea(std::vector<uint8_t>(7, 1));
    EXPECT_EQ(canvas.countedTexels(), 200);
    EXPECT_EQ(canvas.CountOver(PaintChannel::Red, 0.5f), 200);
}

}  // namespace
}  // namespace spn
