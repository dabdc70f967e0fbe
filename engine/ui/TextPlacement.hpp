#pragma once

namespace spn {

enum class TextAnchor;

// How the lines of a text line up with each other and with its rectangle.
enum class TextJustify { Left, Center, Right };

// The justification an anchor asks for: its left, centre or right column.
TextJustify JustifyOf(TextAnchor anchor);
// Where an anchor puts the text in its rectangle's height: 0 bottom, 0.5 middle, 1 top.
float VerticalPlaceOf(TextAnchor anchor);

}  // namespace spn
