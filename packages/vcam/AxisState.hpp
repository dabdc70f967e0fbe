#pragma once
#include <string>

#include "engine/reflect/Record.hpp"

namespace spn {

class Input;

// One input-driven axis of a camera rig (a heading in degrees, a height between orbits).
// The input value is a speed request, -1..1 of m_MaxSpeed: the axis speeds up towards it over
// m_AccelTime, slows down over m_DecelTime, and moves its Value by that speed.
struct AxisState {
    float Value = 0.0f;
    // When not empty, m_InputAxisValue is read from this named input axis before every update.
    std::string m_InputAxisName;
    float m_InputAxisValue = 0.0f;
    bool m_InvertInput = false;
    float m_MaxSpeed = 300.0f;  // units of Value per second at full input
    float m_AccelTime = 0.1f;   // seconds from rest to full speed; 0 for at once
    float m_DecelTime = 0.1f;   // seconds from full speed to rest; 0 for at once
    float m_MinValue = -180.0f;
    float m_MaxValue = 180.0f;
    bool m_Wrap = true;  // Value wraps around the range (a heading); otherwise it stops at the ends

    // A heading in degrees that wraps round, read from "Mouse X" by default.
    static AxisState Heading();
    // 0..1 from the lowest to the highest orbit, clamped, read from "Mouse Y" by default.
    static AxisState Orbit();

    // Reads the named input axis (if any) into m_InputAxisValue.
    void ReadInput(const Input& input);
    // Integrates the input over deltaTime and keeps Value in range; true when Value changed.
    bool Update(float deltaTime);
    // Wraps or clamps Value into the range (a value set by code is brought in here).
    void ApplyRange();
    // The speed reached so far, in units of Value per second.
    float speed() const { return speed_; }
    void Stop() { speed_ = 0.0f; }

    static void Describe(RecordBuilder<AxisState>& r);

private:
    float speed_ = 0.0f;
};

}  // namespace spn
