/*
 * Runs a spray tool in a small world, then reads back the painted texels, the coverage counter,
 * the log and the hiss. AddTool places a tool whose forward ray meets a quad two units away, and
 * world.Step gives it frames in which to paint. Spraying has to be switched on with On() before a
 * step, and the paint is read after that step. The size of a single spot is worked out by
 * TexelsWithin, so the counter is checked against geometry and not against a copied number.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/log/Log.hpp"
#include "packages/paint/SprayTool.hpp"
#include "tests/packages/paint/PaintScene.hpp"

namespace spn {
namespace {

using test::AddCounter;
using test::AddPaintableQuad;
using test::kRed;

// A tool at `position` looking +Z, along which the quad of AddPaintableQuad lies.
SprayTool& AddTool(World& world, const glm::vec3& position, float coneAngle, int rays) {
    GameObject& gun = world.CreateObject("Spray Gun");
    gun.transform().SetPosition(position);
    auto& tool = gun.AddComponent<SprayTool>();
    tool.color = kRed;
    tool.coneAngle = coneAngle;
    tool.raysPerFrame = rays;
    // The quad is two units away, so this range reaches it even along the slanted rays at the rim
    // of a cone.
    tool.range = 5.0f;
    // A diameter in texels: the tests expect a spot of radius 10 from it.
    tool.brushSize = 20.0f;
    tool.paintRate = 1000.0f;  // fully covered in one frame
    return tool;
}

// Counts the texels whose middle lies inside the circle, its edge included; the radius and
// `centre` are in texels. Radius 10 about (75, 25) gives 316.
int64_t TexelsWithin(float radius, const glm::vec2& centre, int width, int height) {
    int64_t n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec2 d = glm::vec2(x + 0.5f, y + 0.5f) - centre;
            n += glm::dot(d, d) <= radius * radius;
        }
    return n;
}

TEST(SprayTool, ARayPaintsASpotWhereItMeetsTheQuadAndTheCounterShowsIt) {
    World world;
    // 2 units across, 100 texels: the tool's offset (0.5, -0.5) lands at uv (0.75, 0.25).
    PaintableMesh& body = AddPaintableQuad(world, 100, 100);
    CoverageCounter& counter = AddCounter(world, body);
    SprayTool& tool = AddTool(world, {0.5f, -0.5f, 0}, 0.0f, 1);
    const auto& texture = body.texture();
    // The renderer has to show the very texture that is painted, or the pixel checks below would
    // say nothing about what is drawn.
    ASSERT_EQ(body.gameObject().GetComponent<MeshRenderer>()->material()->mainTexture, texture);

    world.Step(0.02f);  // not spraying yet
    EXPECT_EQ(counter.PaintedTexels(), 0);
    tool.On();
    const uint64_t before = texture->version;
    world.Step(0.02f);
    EXPECT_GT(texture->version, before);
    const int64_t spot = TexelsWithin(10.0f, {75, 25}, 100, 100);
    EXPECT_EQ(counter.PaintedTexels(), spot);
    // Integer division rounds down: 316 of 10000 texels is 3.16 percent, shown as 3.
    EXPECT_EQ(counter.Percentage(), static_cast<int>(spot * 100 / 10000));
    EXPECT_EQ(test::Shown(counter), std::to_string(spot * 100 / 10000) + "%");
    EXPECT_EQ(texture->GetPixel(75, 25), kRed);
    // Texel middles decide the edge: row 34 lies 9.5 from the centre and row 35 lies 10.5, on
    // either side of the radius of 10.
    EXPECT_EQ(texture->GetPixel(75, 34), kRed);
    EXPECT_EQ(texture->GetPixel(75, 35), test::kBlack);
    EXPECT_EQ(texture->GetPixel(25, 75), test::kBlack);

    // Moved on and switched off: nothing more is painted.
    tool.transform().SetPosition({-0.5f, 0.5f, 0});
    tool.Off();
    world.Step(0.02f);
    EXPECT_EQ(counter.PaintedTexels(), spot);
    // On again while the game is paused: still nothing.
    tool.On();
    world.time.timeScale = 0.0f;
    world.Step(0.02f);
    EXPECT_EQ(counter.PaintedTexels(), spot);
    world.time.timeScale = 1.0f;
    world.Step(0.02f);
    EXPECT_EQ(texture->GetPixel(25, 75), kRed);
    // The spots are about 70 texels apart, so they share no texel and the count doubles exactly.
    EXPECT_EQ(counter.PaintedTexels(), 2 * spot);
}

TEST(SprayTool, AConeFillsItsFootprintAndNothingBeyond) {
    World world;
    PaintableMesh& body = AddPaintableQuad(world, 100, 100);
    SprayTool& tool = AddTool(world, {0, 0, 0}, 30.0f, 8);
    tool.brushSize = 4.0f;
    tool.On();
    // 25 frames of 8 rays make 200 small spots over the half second.
    for (int i = 0; i < 25; ++i) world.Step(0.02f);
    // 2 units away a 15 degree half angle reaches 0.536 units: 26.8 texels, plus the brush.
    const auto& texture = body.texture();
    float farthest = 0.0f;
    int64_t painted = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (texture->GetPixel(x, y).r > 0.5f) {
                ++painted;
                farthest = std::max(farthest, glm::length(glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(50)));
            }
    EXPECT_LE(farthest, 26.8f + 2.0f + 0.01f);
    EXPECT_GT(farthest, 22.0f);  // the rim rays reach out
    EXPECT_GT(painted, 1200);    // most of the 2250-texel footprint after half a second
}

TEST(SprayTool, AConvexColliderCannotBePaintedAndSaysSo) {
    World world;
    PaintableMesh& body = AddPaintableQuad(world, 16, 16);
    body.gameObject().GetComponent<MeshCollider>()->convex = true;
    SprayTool& tool = AddTool(world, {0, 0, 0}, 0.0f, 1);
    tool.On();
    LogCapture log;
    world.Step(0.02f);
    // This frame meets the same collider again, yet the log count below stays at one: the
    // complaint is not repeated each frame.
    world.Step(0.02f);
    EXPECT_EQ(body.canvas().CountOver(PaintChannel::Red, 0.5f), 0);
    EXPECT_EQ(log.Count("needs a (non-convex) MeshCollider"), 1u);
}

TEST(SprayTool, ItsHissPlaysWhileItSpraysAndStopsWithIt) {
    World world;
    SprayTool& tool = AddTool(world, {0, 0, 0}, 10.0f, 1);
    auto& hiss = tool.gameObject().AddComponent<AudioSource>();
    hiss.clip = AudioClip::Create("sounds/spray_hiss.wav", 2.0f);
    hiss.loop = true;
    // With this on, the source could start by itself and hide whether On() started it.
    hiss.playOnAwake = false;
    tool.sound = &hiss;
    tool.On();
    world.Step(0.5f);
    const float into = hiss.time();
    tool.On();  // already spraying: the hiss carries on rather than starting over
    EXPECT_TRUE(hiss.isPlaying());
    EXPECT_FLOAT_EQ(hiss.time(), into);
    tool.Off();
    EXPECT_FALSE(hiss.isPlaying());
}

}  // namespace
}  // namespace spn
