/*
 * Paints known numbers of texels on a quad or a car door and checks what a coverage counter makes
 * of them: texel count, ratio, whole percent and label. Most tests follow one path: paint through
 * the mesh's canvas, step the world so that the counter catches up, then read the counter and its
 * label. The uv tests check which texels belong to the mesh at all, because those are what the
 * percentage is a share of.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "packages/paint/UvArea.hpp"
#include "tests/packages/paint/PaintScene.hpp"

namespace spn {
namespace {

using test::AddCounter;
using test::AddPaintableQuad;
using test::kRed;
using test::Shown;

// 19 rows and 39 texels are 19 * 40 + 39 = 799 of 1000, which must show as 79 and not round up to
// 80. The number of decimals changes the label only: with one decimal it reads 79.9% while
// Percentage() stays 79.
TEST(CoverageCounter, ShowsThePaintedShareOfARectangleCutToAWholePercent) {
    struct Case {
        int rows;    // full rows painted of a 40 x 25 texture (1000 texels)
        int extra;   // and texels of the next row
        int decimals;
        int percent;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "0%"},
        {19, 39, 0, 79, "79%"},  // 799 texels: 79.9 % is 79
        {19, 39, 1, 79, "79.9%"},
        {20, 0, 0, 80, "80%"},
        {0, 1, 2, 0, "0.10%"},
        {25, 0, 2, 100, "100.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows and " << c.extra << ", " << c.decimals << " decimals");
        World world;
        PaintableMesh& body = AddPaintableQuad(world, 40, 25);
        CoverageCounter& counter = AddCounter(world, body);
        counter.decimals = c.decimals;
        body.canvas().PaintRect(0, 0, 40, c.rows, kRed);
        // Starts on the row below the full ones. With 0 extra texels the rectangle is empty, which
        // also covers 25 rows, where that row is past the texture's end.
        body.canvas().PaintRect(0, c.rows, c.extra, 1, kRed);
        world.Step(0.02f);
        EXPECT_EQ(counter.PaintedTexels(), c.rows * 40 + c.extra);
        EXPECT_EQ(counter.Percentage(), c.percent);
        EXPECT_EQ(Shown(counter), c.shown);
    }
}

// Two counters share one canvas, each with its own channel and threshold. Of 100 texels, 20 have
// red 0.6 and 30 have green 0.3, so each paint counts for one counter and falls short for the
// other.
TEST(CoverageCounter, CountsOnlyItsChannelOverTheThreshold) {
    World world;
    PaintableMesh& body = AddPaintableQuad(world, 10, 10);
    CoverageCounter& red = AddCounter(world, body);
    CoverageCounter& green = AddCounter(world, body);
    green.channel = PaintChannel::Green;
    green.threshold = 0.25f;
    body.canvas().PaintRect(0, 0, 10, 2, {0.6f, 0.2f, 0, 1});  // red over 0.5, green under 0.25
    body.canvas().PaintRect(0, 2, 10, 3, {0.4f, 0.3f, 0, 1});  // red under 0.5, green over 0.25
    world.Step(0.02f);
    EXPECT_EQ(red.Percentage(), 20);
    EXPECT_EQ(green.Percentage(), 30);
    // Painted back to black, the texels stop counting.
    body.canvas().PaintRect(0, 0, 10, 1, test::kBlack);
    world.Step(0.02f);
    // One of the two counted rows is gone, which leaves 10 of 100.
    EXPECT_EQ(red.Percentage(), 10);
    body.ClearPaint();
    world.Step(0.02f);
    EXPECT_EQ(red.Percentage(), 0);
    EXPECT_EQ(green.Percentage(), 0);
}

TEST(CoverageCounter, APixelCountDisplayLeavesTheWholePercentAtItsLastFigure) {
    World world;
    PaintableMesh& body = AddPaintableQuad(world, 40, 25);
    CoverageCounter& counter = AddCounter(world, body, CoverageDisplay::PixelCount);
    body.canvas().PaintRect(0, 0, 40, 5, kRed);
    world.Step(0.02f);
    EXPECT_EQ(counter.Percentage(), 0);  // never refreshed: 0 from the start
    EXPECT_EQ(Shown(counter), "200");

    // Nothing is painted between this change and the step, so switching the display alone must be
    // enough to refresh the percent and the label.
    counter.display = CoverageDisplay::Percentage;
    world.Step(0.02f);
    EXPECT_EQ(counter.Percentage(), 20);
    EXPECT_EQ(Shown(counter), "20%");

    counter.display = CoverageDisplay::PixelCount;
    body.canvas().PaintRect(0, 5, 40, 10, kRed);
    world.Step(0.02f);
    // Still the figure from the percentage display: 15 rows are painted by now, which would be 60.
    // Ratio() below does follow the paint.
    EXPECT_EQ(counter.Percentage(), 20);
    EXPECT_EQ(Shown(counter), "600");
    EXPECT_NEAR(counter.Ratio(), 0.6f, 1e-6f);
}

TEST(CoverageCounter, WithoutAPaintableItShowsNothingPainted) {
    World world;
    GameObject& label = world.CreateObject("Coverage");
    // Neither `paintable` nor `text` is set here, and the Text is added after the counter, so the
    // label below reads 0% only if the counter picks up the Text beside it.
    auto& counter = label.AddComponent<CoverageCounter>();
    auto& text = label.AddComponent<Text>();
    world.Step(0.02f);
    EXPECT_EQ(counter.Percentage(), 0);
    EXPECT_EQ(text.text, "0%");
}

// A texel counts when its centre lies in a uv triangle, edges included, once however many
// triangles hold it.
TEST(CoverageCounter, TheTexelsUnderTheUvTrianglesAreTheOnesThatCount) {
    Mesh half;
    half.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    half.uv = {{0, 0}, {1, 0}, {0, 1}};
    half.indices = {0, 1, 2};
    half.EnsureSubMesh();
    const std::vector<uint8_t> area = TexelsUnderUv(half, 0, 4, 4);
    ASSERT_EQ(area.size(), 16u);
    // The centre of texel (x, y) is at ((x + 0.5) / 4, (y + 0.5) / 4), so it is in the triangle
    // when x + y <= 3: rows of 4, 3, 2 and 1. The four with x + y = 3 lie exactly on the diagonal
    // and count.
    EXPECT_EQ(std::count(area.begin(), area.end(), 1), 10);  // the centres on or below the diagonal
    EXPECT_EQ(area[0], 1);
    EXPECT_EQ(area[15], 0);
    auto quad = MakeQuad();
    const std::vector<uint8_t> whole = TexelsUnderUv(*quad, 0, 5, 3);
    // The value is 1 even where the quad's two triangles meet, so a texel on their shared edge
    // isn't counted twice.
    EXPECT_EQ(std::count(whole.begin(), whole.end(), 1), 15);
    // The quad has no part 3. That gives an empty vector, not one full of zeros, and so does a
    // mesh without uv below.
    EXPECT_TRUE(TexelsUnderUv(*quad, 3, 5, 3).empty());
    half.uv.clear();
    EXPECT_TRUE(TexelsUnderUv(half, 0, 4, 4).empty());
}

// The car's panels fill part of their texture: painted all over, a door is all painted, however
// little of its texture it uses; paint beyond its uv counts for nothing.
TEST(CoverageCounter, APanelPaintedAllOverIsAllPaintedWhateverItsShareOfTheTexture) {
    World world;
    PaintableMesh& door = AddPaintableQuad(world, 128, 128);
    door.gameObject().GetComponent<MeshFilter>()->mesh =
        LoadGltfMesh(std::filesystem::path(SPN_ASSET_DIR) / "meshes/car_door_left.glb", nullptr);
    ASSERT_TRUE(door.gameObject().GetComponent<MeshFilter>()->mesh);
    // The quad's texture was made as it woke, with the quad's mesh. It has to be made again for
    // the door's uv to decide which texels count.
    door.Rebuild();
    CoverageCounter& counter = AddCounter(world, door);
    const double share = static_cast<double>(counter.TotalTexels()) / (128.0 * 128.0);
    EXPECT_GT(share, 0.3);
    EXPECT_LT(share, 0.6);

    std::vector<uint8_t> shown = TexelsUnderUv(*door.gameObject().GetComponent<MeshFilter>()->mesh, 0, 128, 128);
    // Index of the first texel the door doesn't show. Rows are 128 long, so index 300 would be x =
    // 300 % 128 = 44, y = 300 / 128 = 2.
    const auto outside = std::find(shown.begin(), shown.end(), 0) - shown.begin();
    door.canvas().PaintRect(static_cast<int>(outside % 128), static_cast<int>(outside / 128), 1, 1, kRed);
    world.Step(0.02f);
    EXPECT_EQ(counter.PaintedTexels(), 0);
    door.canvas().PaintRect(0, 0, 128, 128, kRed);
    world.Step(0.02f);
    // Measured against the whole texture this would be between 30 and 60, the share checked above.
    EXPECT_EQ(counter.Percentage(), 100);
    EXPECT_EQ(Shown(counter), "100%");
}

}  // namespace
}  // namespace spn
