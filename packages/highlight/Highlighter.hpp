#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace spn {

// Outlines the renderers of its object and of the objects below it, in `color`. Two switches,
// either of which makes it glow: On/Off for the object of the task at hand, ConstantOn/
// ConstantOff for objects that stay marked. It glows only while it is enabled and its object
// active; the renderers' outline flags follow it (re-applied every frame while it glows, so
// renderers added below it join in). Game code adds one at run time where there is none.
class Highlighter final : public Component {
public:
    glm::vec4 color{1.0f, 0.85f, 0.2f, 1.0f};

    void On();
    void Off();
    void ConstantOn();
    // Constant highlighting in `colour`, which becomes `color`.
    void ConstantOn(const glm::vec4& colour);
    void ConstantOff();

    bool isOn() const { return on_; }
    bool isConstant() const { return constant_; }
    // Whether it glows now: a switch on, the component enabled and its object active.
    bool IsHighlighted() const { return (on_ || constant_) && isActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Brings the renderers' flags in line with IsHighlighted().
    void Apply();

    bool on_ = false;
    bool constant_ = false;
    bool applied_ = false;  // the flags were last set on
};

}  // namespace spn
