/*
 * Splits a nine-way anchor into two independent parts: its column becomes a justification and its
 * row a fraction of the rectangle's height.
 */
#include "engine/ui/TextPlacement.hpp"

#include "engine/ui/Text.hpp"

namespace spn {

TextJustify JustifyOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return TextJustify::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextJustify::Right;
        // The three left anchors end here, as would a value outside the enum.
        default:
            return TextJustify::Left;
    }
}

float VerticalPlaceOf(TextAnchor anchor) {
    switch (anchor) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            return 1.0f;
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return 0.5f;
        // The lower row.
        default:
            return 0.0f;
    }
}

}  // namespace spn
