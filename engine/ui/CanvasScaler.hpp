#pragma once
#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/reflect/EnumNames.hpp"

namespace spn {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
constexpr auto EnumNames(ScaleMode) {
    return std::to_array<EnumName<ScaleMode>>({
        {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
    });
}

// How big canvas units are on screen, beside a root Canvas. With ScaleWithScreenSize a layout
// made for referenceResolution keeps its proportions on other screens: the scale follows the
// width (matchWidthOrHeight 0), the height (1), or a blend of the two in between, taken on a
// logarithmic scale so that halving one side and doubling the other cancel out at 0.5.
class CanvasScaler final : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize: screen pixels per canvas unit
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;  // 0 width .. 1 height

    bool WantsUpdates() const override { return false; }

    // Screen pixels per canvas unit on a screen of this size.
    float ScaleFor(glm::vec2 screenSize) const;

private:
    mutable bool warned_ = false;
};

}  // namespace spn
