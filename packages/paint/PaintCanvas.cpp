/*
 * Paints rows of RGBA8 texels and keeps the threshold counts in step with them. PaintRect and
 * PaintDisc clip their shape to the texture and hand spans to PaintRow, which writes the bytes and
 * corrects the kept tallies for the texels it changes. Both work between Begin, which drops
 * tallies gone stale, and End, which records the version the tallies now match. CountOver answers
 * from a tally, or makes one through RecountOver and keeps it.
 */
#include "packages/paint/PaintCanvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace spn {
namespace {

// Rounds to the nearest byte: 0.5 gives 127.5 and so 128, and anything from 1 up gives 255.
uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // NaN too
    return static_cast<uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}

// One channel moved towards its target: all the way at full opacity, else that share of the
// distance but never less than a step, so repeated light coats always arrive.
uint8_t Toward(uint8_t from, uint8_t to, float opacity) {
    if (from == to || opacity >= 1.0f) return to;
    const int delta = static_cast<int>(to) - static_cast<int>(from);
    int step = static_cast<int>(std::lround(static_cast<float>(delta) * opacity));
    // From 10 to 12 at opacity 0.1 the share is 0.2, which rounds to 0, so the step becomes 1 and
    // the result is 11. Opacity is below 1 here, so a step cannot pass the target.
    if (step == 0) step = delta > 0 ? 1 : -1;
    return static_cast<uint8_t>(static_cast<int>(from) + step);
}

}  // namespace

void PaintCanvas::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    tallies_.clear();
    // The area belongs to the old texture's layout, so it goes too; a caller has to set the
    // counted area after the texture, not before.
    area_.clear();
    countedVersion_ = texture_ ? texture_->version : 0;
}

void PaintCanvas::SetCountedArea(std::vector<uint8_t> area) {
    tallies_.clear();
    area_.clear();
    // Counted indexes the area by texel number with no bound check, so only one of exactly the
    // texture's size is kept.
    if (!Usable() || area.size() != static_cast<size_t>(texelCount())) return;
    area_ = std::move(area);
    areaTexels_ = std::count_if(area_.begin(), area_.end(), [](uint8_t a) { return a != 0; });
}

int64_t PaintCanvas::countedTexels() const { return area_.empty() ? texelCount() : areaTexels_; }

bool PaintCanvas::Usable() const {
    // Painting and counting go through raw pointers into the pixels, so the buffer must hold four
    // bytes for each texel before any of them starts.
    return texture_ && texture_->width > 0 && texture_->height > 0 &&
           texture_->pixels.size() >= static_cast<size_t>(texture_->width) * static_cast<size_t>(texture_->height) * 4;
}

int PaintCanvas::width() const { return Usable() ? texture_->width : 0; }
int PaintCanvas::height() const { return Usable() ? texture_->height : 0; }

int PaintCanvas::Limit(float threshold) {
    // Turns the threshold into a whole byte limit: 0.5 gives 127.5, floored to 127, so bytes from
    // 128 up are over it. A negative threshold gives -1, which every byte exceeds; 1 or more, or
    // NaN, gives 255, which none does.
    if (std::isnan(threshold)) return 255;
    return static_cast<int>(std::clamp(std::floor(threshold * 255.0f), -1.0f, 255.0f));
}

bool PaintCanvas::MakeBrush(const glm::vec4& colour, float opacity, Brush& brush) {
    // Written so that NaN is refused along with zero and less. The brush is left unfilled then, so
    // callers must stop on false.
    if (!(opacity > 0.0f)) return false;
    for (int c = 0; c < 4; ++c) brush.target[c] = ToByte(colour[c]);
    brush.opacity = std::min(opacity, 1.0f);
    return true;
}

void PaintCanvas::Begin() {
    // Tallies are adjusted by differences, so one that missed an outside change would stay wrong
    // for good. This has to run before the first texel is written.
    if (texture_ && texture_->version != countedVersion_) tallies_.clear();
}

void PaintCanvas::End(int64_t changed) {
    if (changed > 0) texture_->MarkChanged();
    // Read after MarkChanged, so the canvas does not take its own change for someone else's at the
    // next Begin.
    countedVersion_ = texture_->version;
}

// Expects a span already clipped to the texture and Begin already called; it checks neither.
int64_t PaintCanvas::PaintRow(int y, int x0, int x1, const Brush& brush) {
    const size_t first = static_cast<size_t>(y) * static_cast<size_t>(texture_->width) + static_cast<size_t>(x0);
    uint8_t* texel = texture_->pixels.data() + first * 4;
    const bool opaque = brush.opacity >= 1.0f;
    int64_t changed = 0;
    for (int x = x0; x < x1; ++x, texel += 4) {
        uint8_t before[4];
        std::memcpy(before, texel, 4);
        if (opaque) {
            // A texel that already has the colour is neither written nor counted, so the return
            // value is the number of real changes.
            if (std::memcmp(before, brush.target, 4) == 0) continue;
            std::memcpy(texel, brush.target, 4);
        } else {
            for (int c = 0; c < 4; ++c) texel[c] = Toward(before[c], brush.target[c], brush.opacity);
            if (std::memcmp(before, texel, 4) == 0) continue;
        }
        ++changed;
        if (!Counted(first + static_cast<size_t>(x - x0))) continue;
        // Each comparison is 0 or 1, so a tally moves by +1, 0 or -1. With limit 127, a byte going
        // from 120 to 140 adds one, and from 140 to 200 adds nothing.
        for (Tally& tally : tallies_)
            tally.count += static_cast<int>(texel[tally.channel] > tally.limit) -
                           static_cast<int>(before[tally.channel] > tally.limit);
    }
    return changed;
}

int64_t PaintCanvas::PaintRect(int x, int y, int w, int h, const glm::vec4& colour, float opacity) {
    Brush brush;
    if (!Usable() || w <= 0 || h <= 0 || !MakeBrush(colour, opacity, brush)) return 0;
    // In 64 bits: a far-off rectangle must not wrap round into the texture.
    const int x0 = static_cast<int>(std::clamp<int64_t>(x, 0, texture_->width));
    // On a texture 100 wide, x = -5 with w = 8 gives the span 0 to 3, and x = 200 gives 100 to
    // 100, which is empty.
    const int x1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(x) + w, 0, texture_->width));
    const int y0 = static_cast<int>(std::clamp<int64_t>(y, 0, texture_->height));
    const int y1 = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(y) + h, 0, texture_->height));
    Begin();
    int64_t changed = 0;
    if (x0 < x1)
        for (int row = y0; row < y1; ++row) changed += PaintRow(row, x0, x1, brush);
    End(changed);
    return changed;
}

int64_t PaintCanvas::PaintDisc(const glm::vec2& centre, float radius, const glm::vec4& colour, float opacity) {
    Brush brush;
    if (!Usable() || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !MakeBrush(colour, opacity, brush))
        return 0;
    const double cx = centre.x;
    const double cy = centre.y;
    // A negative or non-finite radius counts as 0, which still paints the texel under the centre.
    const double r = std::isfinite(radius) && radius > 0.0f ? static_cast<double>(radius) : 0.0;
    const double r2 = r * r;
    const int w = texture_->width;
    const int h = texture_->height;
    Begin();
    int64_t changed = 0;
    // Rows whose centre line (j + 0.5) lies within reach, clipped before any conversion to int.
    const double rowFirst = std::clamp(std::ceil(cy - r - 0.5), 0.0, static_cast<double>(h));
    // A disc wholly outside ends up with a first row of h or a last row of -1, so the loop does
    // not run.
    const double rowLast = std::clamp(std::floor(cy + r - 0.5), -1.0, static_cast<double>(h - 1));
    for (int j = static_cast<int>(rowFirst); j <= static_cast<int>(rowLast); ++j) {
        const double dy = j + 0.5 - cy;
        // Half the chord of the circle at this row's centre line. For centre (10, 10) and radius
        // 2, row 8 has dy = -1.5 and half = 1.32, so texels 9 and 10 are painted. The max keeps
        // rounding from putting a negative number under the root.
        const double half = std::sqrt(std::max(0.0, r2 - dy * dy));
        const double first = std::clamp(std::ceil(cx - half - 0.5), 0.0, static_cast<double>(w));
        const double last = std::clamp(std::floor(cx + half - 0.5), -1.0, static_cast<double>(w - 1));
        if (first <= last) changed += PaintRow(j, static_cast<int>(first), static_cast<int>(last) + 1, brush);
    }
    // A brush smaller than a texel still leaves its mark.
    const double ix = std::floor(cx);
    const double iy = std::floor(cy);
    const double ox = ix + 0.5 - cx;
    const double oy = iy + 0.5 - cy;
    // The distance test picks out a texel the rows above left out, so it does not get a second
    // coat. The bounds are tested as doubles, before the casts to int.
    if (ox * ox + oy * oy > r2 && ix >= 0.0 && iy >= 0.0 && ix < w && iy < h)
        changed += PaintRow(static_cast<int>(iy), static_cast<int>(ix), static_cast<int>(ix) + 1, brush);
    End(changed);
    return changed;
}

void PaintCanvas::Fill(const glm::vec4& colour) {
    if (!Usable()) return;
    Begin();
    texture_->Fill(colour);
    Brush brush;
    MakeBrush(colour, 1.0f, brush);
    // After a fill all counted texels are alike, so a tally is everything or nothing and no texel
    // need be read. This relies on Texture::Fill making the same bytes as ToByte.
    for (Tally& tally : tallies_) tally.count = brush.target[tally.channel] > tally.limit ? countedTexels() : 0;
    countedVersion_ = texture_->version;
}

int64_t PaintCanvas::CountOver(PaintChannel channel, float threshold) {
    if (!Usable()) return 0;
    Begin();
    // Begin has just dropped stale tallies, so whatever is kept or made from here on matches this
    // version. Without this line the next call would drop them again.
    countedVersion_ = texture_->version;
    const int c = static_cast<int>(channel) & 3;
    const int limit = Limit(threshold);
    for (const Tally& tally : tallies_)
        if (tally.channel == c && tally.limit == limit) return tally.count;
    // Thresholds that floor to the same byte share a tally: 0.5 and 0.501 both give limit 127.
    tallies_.push_back({c, limit, RecountOver(channel, threshold)});
    return tallies_.back().count;
}

int64_t PaintCanvas::RecountOver(PaintChannel channel, float threshold) const {
    if (!Usable()) return 0;
    const int c = static_cast<int>(channel) & 3;
    const int limit = Limit(threshold);
    const auto texels = static_cast<size_t>(texelCount());
    const uint8_t* p = texture_->pixels.data() + c;
    int64_t count = 0;
    for (size_t i = 0; i < texels; ++i) count += Counted(i) && p[i * 4] > limit;
    return count;
}

}  // namespace spn
