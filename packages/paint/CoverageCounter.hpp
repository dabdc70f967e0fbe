#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "packages/paint/PaintChannel.hpp"

namespace spn {

class PaintableMesh;
class Text;

// What a coverage counter shows on its label.
enum class CoverageDisplay { Percentage, PixelCount };
constexpr auto EnumNames(CoverageDisplay) {
    return std::to_array<EnumName<CoverageDisplay>>({
        {"Percentage", CoverageDisplay::Percentage},
        {"PixelCount", CoverageDisplay::PixelCount},
    });
}

// Counts the painted texels of a PaintableMesh, those whose `channel` is over `threshold`, out
// of the texels its mesh shows (PaintCanvas::countedTexels), and shows the painted share on a
// Text every frame, late (after the frame's painting): as a percentage, "79%" (with
// `decimals`, "79.9%", still cut rather than rounded), or as the number of painted texels.
// Percentage() is the last percentage shown as a whole number: the painted ratio clamped to
// 0..1, times 100, with the fraction dropped. It is refreshed only while the display is
// Percentage; while the display is PixelCount it keeps its last figure (0 from the start).
class CoverageCounter final : public Component {
public:
    Ref<PaintableMesh> paintable;  // unset: the one on this object
    PaintChannel channel = PaintChannel::Red;
    float threshold = 0.5f;        // a texel is painted when its channel is greater than this
    CoverageDisplay display = CoverageDisplay::Percentage;
    int decimals = 0;              // of the percentage on the label, 0..4
    Ref<Text> text;                // unset: the Text on this object, if there is one

    void LateUpdate() override;
    // What LateUpdate does: count, show, and in Percentage mode refresh Percentage().
    void Refresh();

    int Percentage() const { return percentage_; }
    int64_t PaintedTexels() const;
    int64_t TotalTexels() const;
    // The painted share now, 0..1 (not the last shown one).
    float Ratio() const;

private:
    PaintableMesh* Target() const;
    int percentage_ = 0;
};

}  // namespace spn
