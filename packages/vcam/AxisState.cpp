/*
 * Turns an input value into an axis value that speeds up and slows down smoothly. ReadInput
 * fetches the request, Update ramps the speed towards it and moves Value by that speed, and
 * ApplyRange wraps or clamps the result. The speed is kept between updates, so ReadInput has to
 * run before Update for new input to count in that step.
 */
#include "packages/vcam/AxisState.hpp"

#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"

namespace spn {

AxisState AxisState::Heading() {
    AxisState axis;
    axis.m_InputAxisName = "Mouse X";
    return axis;
}

AxisState AxisState::Orbit() {
    AxisState axis;
    axis.Value = 0.5f;
    axis.m_InputAxisName = "Mouse Y";
    axis.m_MaxSpeed = 2.0f;
    axis.m_AccelTime = 0.2f;
    axis.m_DecelTime = 0.1f;
    axis.m_MinValue = 0.0f;
    axis.m_MaxValue = 1.0f;
    axis.m_Wrap = false;
    return axis;
}

void AxisState::ReadInput(const Input& input) {
    if (!m_InputAxisName.empty()) m_InputAxisValue = input.GetAxis(m_InputAxisName);
}

bool AxisState::Update(float deltaTime) {
    const float before = Value;
    if (deltaTime > 0.0f) {
        // The input asks for a speed; the axis ramps towards it rather than jumping.
        float input = math::Clamp(m_InputAxisValue, -1.0f, 1.0f);
        if (m_InvertInput) input = -input;
        const float maxSpeed = std::fabs(m_MaxSpeed);
        const float target = input * maxSpeed;
        // A reversal makes the product negative, so it brakes with the deceleration time first;
        // from rest the product is 0 and the acceleration time applies.
        const bool speedingUp = std::fabs(target) > std::fabs(speed_) && target * speed_ >= 0.0f;
        const float ramp = speedingUp ? m_AccelTime : m_DecelTime;
        // At a maximum speed of 300 and a ramp of 0.1 s, a 0.02 s step changes the speed by at
        // most 60.
        if (ramp > 0.0f) speed_ = math::MoveTowards(speed_, target, maxSpeed * deltaTime / ramp);
        else speed_ = target;
        Value += speed_ * deltaTime;
    }
    // Runs even when no time passed, so a Value set out of range by code is brought in and
    // reported as a change.
    ApplyRange();
    return Value != before;
}

void AxisState::ApplyRange() {
    // Without a usable range a finite Value is left alone; the negated test also catches NaN
    // bounds.
    if (!(m_MaxValue > m_MinValue) || !std::isfinite(Value)) {
        if (!std::isfinite(Value)) Value = m_MinValue;
        return;
    }
    if (m_Wrap) {
        // In -180..180, a Value of 190 becomes -180 + 10 = -170, and the speed carries on.
        Value = m_MinValue + math::Repeat(Value - m_MinValue, m_MaxValue - m_MinValue);
        return;
    }
    if (Value < m_MinValue || Value > m_MaxValue) {
        // At an end the axis stops, so pushing back moves it at once.
        Value = math::Clamp(Value, m_MinValue, m_MaxValue);
        speed_ = 0.0f;
    }
}

void AxisState::Describe(RecordBuilder<AxisState>& r) {
    r.Field("Value", &AxisState::Value);
    r.Field("m_InputAxisName", &AxisState::m_InputAxisName);
    r.Field("m_InputAxisValue", &AxisState::m_InputAxisValue);
    r.Field("m_InvertInput", &AxisState::m_InvertInput);
    r.Field("m_MaxSpeed", &AxisState::m_MaxSpeed);
    r.Field("m_AccelTime", &AxisState::m_AccelTime);
    r.Field("m_DecelTime", &AxisState::m_DecelTime);
    r.Field("m_MinValue", &AxisState::m_MinValue);
    r.Field("m_MaxValue", &AxisState::m_MaxValue);
    r.Field("m_Wrap", &AxisState::m_Wrap);
}

}  // namespace spn
