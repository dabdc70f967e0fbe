#pragma once
#include <string>
#include <vector>

#include "engine/input/KeyCode.hpp"

namespace spn {

// Where a named axis takes its value from.
enum class AxisSource {
    Keys,    // a pair of key sets, smoothed over time
    MouseX,  // mouse movement this frame, pixels
    MouseY,
    Wheel,   // wheel movement this frame (vertical), steps
};

struct AxisDefinition {
    std::string name;
    AxisSource source = AxisSource::Keys;
    std::vector<KeyCode> negative;  // Keys: any held pulls towards -1
    std::vector<KeyCode> positive;  // Keys: any held pulls towards +1
    // Keys: units per second towards the held direction. Other sources: scale of the delta.
    float sensitivity = 3.0f;
    float gravity = 3.0f;  // Keys: units per second back to 0 when nothing is held
    bool snap = true;      // Keys: jump to 0 when the opposite direction is pressed
};

struct ButtonDefinition {
    std::string name;
    std::vector<KeyCode> keys;  // held while any of them is held
};

// The named axes and buttons the game reads. On-screen controls may add values under
// these names or under names of their own.
struct InputMap {
    std::vector<AxisDefinition> axes;
    std::vector<ButtonDefinition> buttons;
};

InputMap DefaultInputMap();

}  // namespace spn
