/*
 * Counts painted texels on a canvas and writes the result to a label. LateUpdate runs Refresh,
 * which takes both counts from the mesh that Target picks and shows either a percentage or the
 * plain count. The percentage is worked out in integers, as a scaled number that PercentText
 * splits around the decimal point.
 */
#include "packages/paint/CoverageCounter.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/Text.hpp"
#include "packages/paint/PaintableMesh.hpp"

namespace spn {
namespace {

// The share in hundredths times 10^decimals, cut: whole numbers, so 79.9...% never shows 80.
int64_t ScaledPercent(int64_t painted, int64_t total, int decimals) {
    // No mesh, or one with no counted texels, comes out as 0%.
    if (total <= 0) return 0;
    int64_t scale = 100;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Multiplying before dividing keeps the fraction: 799 of 1000 with one decimal gives 799 *
    // 1000 / 1000 = 799, shown as 79.9%.
    return std::clamp(painted, int64_t{0}, total) * scale / total;
}

std::string PercentText(int64_t scaled, int decimals) {
    int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    if (decimals == 0) return fmt::format("{}%", scaled);
    // The remainder is padded with zeros: 7905 with two decimals splits into 79 and 05, so 79.05%.
    return fmt::format("{}.{:0{}}%", scaled / unit, scaled % unit, decimals);
}

}  // namespace

PaintableMesh* CoverageCounter::Target() const {
    if (PaintableMesh* set = paintable.Get()) return set;
    return gameObject().GetComponent<PaintableMesh>();
}

int64_t CoverageCounter::PaintedTexels() const {
    PaintableMesh* target = Target();
    return target ? target->canvas().CountOver(channel, threshold) : 0;
}

int64_t CoverageCounter::TotalTexels() const {
    PaintableMesh* target = Target();
    return target ? target->canvas().countedTexels() : 0;
}

float CoverageCounter::Ratio() const {
    const int64_t total = TotalTexels();
    // Dividing as doubles keeps large counts exact, where a float would start rounding above 2^24.
    return total > 0 ? static_cast<float>(static_cast<double>(PaintedTexels()) / static_cast<double>(total)) : 0.0f;
}

void CoverageCounter::LateUpdate() { Refresh(); }

void CoverageCounter::Refresh() {
    const int64_t painted = PaintedTexels();
    const int64_t total = TotalTexels();
    Text* label = text ? text.Get() : gameObject().GetComponent<Text>();
    if (display == CoverageDisplay::Percentage) {
        const int places = std::clamp(decimals, 0, 4);
        const int64_t scaled = ScaledPercent(painted, total, places);
        // Computed apart from the label, so it holds whole percents whatever decimals says and
        // updates without a label.
        percentage_ = static_cast<int>(ScaledPercent(painted, total, 0));
        if (label) label->text = PercentText(scaled, places);
    } else if (label) {
        label->text = std::to_string(painted);
    }
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::CoverageCounter, [](spn::TypeBuilder<spn::CoverageCounter>& t) {
    using spn::CoverageCounter;
    t.Field("paintable", &CoverageCounter::paintable);
    t.Field("channel", &CoverageCounter::channel);
    t.Field("threshold", &CoverageCounter::threshold);
    t.Field("display", &CoverageCounter::display);
    t.Field("decimals", &CoverageCounter::decimals);
    t.Field("text", &CoverageCounter::text);
})
