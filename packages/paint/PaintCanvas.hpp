#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.hpp"
#include "packages/paint/PaintChannel.hpp"

namespace spn {

// Paints into an RGBA8 texture on the CPU and keeps counts of the texels whose channel is over
// a threshold. A count is made in full the first time it is asked for; after that every paint
// operation adjusts it for the texels it changes, so painting costs what the painted area
// costs, whatever the texture's size. When other code changes the texture (its version moves
// without this canvas), the counts are made again in full on the next request.
// Every operation that changes texels bumps the texture's version once, so the renderer
// updates its copy in place. Counts cover the counted area: the whole texture, or the texels
// SetCountedArea names (those a mesh shows, say), whatever is painted elsewhere.
class PaintCanvas {
public:
    PaintCanvas() = default;
    explicit PaintCanvas(std::shared_ptr<Texture> texture) { SetTexture(std::move(texture)); }

    void SetTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int width() const;
    int height() const;
    int64_t texelCount() const { return static_cast<int64_t>(width()) * height(); }

    // One byte a texel, non-zero where texels count; empty (or of another size than the
    // texture) counts them all. Kept counts are made again.
    void SetCountedArea(std::vector<uint8_t> area);
    // The texels that count: those of the area, or all of them.
    int64_t countedTexels() const;

    // Blends `colour` over the texels of [x, x + w) x [y, y + h), clipped to the texture, by
    // `opacity` (0..1; 1 sets the colour, less moves each channel that share of the way and at
    // least one step). Returns how many texels changed.
    int64_t PaintRect(int x, int y, int w, int h, const glm::vec4& colour, float opacity = 1.0f);
    // The same over the texels whose centres lie within `radius` of `centre`, both in texels
    // (uv times the texture size), and always the texel under the centre.
    int64_t PaintDisc(const glm::vec2& centre, float radius, const glm::vec4& colour, float opacity = 1.0f);
    // Every texel set to `colour`.
    void Fill(const glm::vec4& colour);

    // Counted texels whose `channel` is greater than `threshold` (0..1).
    int64_t CountOver(PaintChannel channel, float threshold);
    // The same counted afresh over the counted area, without the kept counts.
    int64_t RecountOver(PaintChannel channel, float threshold) const;

private:
    struct Tally {
        int channel = 0;
        int limit = 0;  // a texel counts when its channel byte is greater than this
        int64_t count = 0;
    };
    struct Brush {
        uint8_t target[4];
        float opacity;
    };

    bool Usable() const;
    // Whether a texel counts (the area holds it, or there is no area).
    bool Counted(size_t texel) const { return area_.empty() || area_[texel] != 0; }
    // Starts an operation: counts kept across a change made elsewhere are dropped.
    void Begin();
    void End(int64_t changed);
    // Paints texels [x0, x1) of row y; returns how many changed.
    int64_t PaintRow(int y, int x0, int x1, const Brush& brush);
    static bool MakeBrush(const glm::vec4& colour, float opacity, Brush& brush);
    static int Limit(float threshold);

    std::shared_ptr<Texture> texture_;
    std::vector<Tally> tallies_;
    std::vector<uint8_t> area_;  // empty: every texel counts
    int64_t areaTexels_ = 0;
    uint64_t countedVersion_ = 0;
};

}  // namespace spn
