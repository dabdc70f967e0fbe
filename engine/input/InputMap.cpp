/*
 * Builds the built-in bindings of named axes and buttons; settings left out here keep the defaults
 * of their definitions.
 */
#include "engine/input/InputMap.hpp"

namespace spn {

InputMap DefaultInputMap() {
    using enum KeyCode;
    InputMap map;
    // The first two read keys, the default source. For the mouse, 0.1 scales pixels: 20 in a frame
    // give 2.
    map.axes = {
        {.name = "Horizontal", .negative = {A, LeftArrow}, .positive = {D, RightArrow}},
        {.name = "Vertical", .negative = {S, DownArrow}, .positive = {W, UpArrow}},
        {.name = "Mouse X", .source = AxisSource::MouseX, .sensitivity = 0.1f},
        {.name = "Mouse Y", .source = AxisSource::MouseY, .sensitivity = 0.1f},
        {.name = "Mouse ScrollWheel", .source = AxisSource::Wheel, .sensitivity = 0.1f},
    };
    map.buttons = {
        {.name = "Jump", .keys = {Space}},
        {.name = "Fire1", .keys = {Mouse0, LeftControl}},
    };
    return map;
}

}  // namespace spn
