#pragma once
#include <array>
#include <memory>

#include "engine/reflect/EnumNames.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Sprite.hpp"

namespace spn {

enum class ImageType { Simple, Filled };
constexpr auto EnumNames(ImageType) {
    return std::to_array<EnumName<ImageType>>({
        {"Simple", ImageType::Simple},
        {"Filled", ImageType::Filled},
    });
}
// Horizontal: origin 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: origin 0 bottom, 1 right, 2 top, 3 left; sweeps clockwise unless told otherwise.
enum class FillMethod { Horizontal, Vertical, Radial360 };
constexpr auto EnumNames(FillMethod) {
    return std::to_array<EnumName<FillMethod>>({
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
        {"Radial360", FillMethod::Radial360},
    });
}

// A sprite, or a plain colour when there is none, stretched over the rectangle. A Filled
// image shows only fillAmount of itself (a progress bar, a countdown ring).
class Image final : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // The share actually drawn: fillAmount clamped to 0..1 for Filled images, 1 otherwise.
    float ShownFill() const;
};

}  // namespace spn
