/*
 * Keeps two independent switches and copies their combined result to the renderers below the
 * object. Every change of a switch or of the enabled state goes through Apply, and LateUpdate
 * repeats it while the glow lasts.
 */
#include "packages/highlight/Highlighter.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/render/Renderer.hpp"

namespace spn {

void Highlighter::On() {
    on_ = true;
    Apply();
}

void Highlighter::Off() {
    on_ = false;
    Apply();
}

void Highlighter::ConstantOn() {
    constant_ = true;
    Apply();
}

void Highlighter::ConstantOn(const glm::vec4& colour) {
    // Set before the switch, so the first Apply already uses the new colour.
    color = colour;
    ConstantOn();
}

void Highlighter::ConstantOff() {
    constant_ = false;
    Apply();
}

// The switches are left as they are, so a component disabled while on glows again once enabled.
void Highlighter::OnEnable() { Apply(); }
void Highlighter::OnDisable() { Apply(); }

void Highlighter::LateUpdate() {
    if (IsHighlighted()) Apply();
}

void Highlighter::Apply() {
    const bool glow = IsHighlighted();
    if (!glow && !applied_) return;  // nothing of ours to take back
    // Inactive children too, so they glow the moment they appear.
    for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
        renderer->highlighted = glow;
        if (glow) renderer->highlightColor = color;
    }
    applied_ = glow;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Highlighter, [](spn::TypeBuilder<spn::Highlighter>& t) {
    using spn::Highlighter;
    t.Field("color", &Highlighter::color);
    t.Operation("On", &Highlighter::On);
    t.Operation("Off", &Highlighter::Off);
    // The cast picks the overload without arguments, as the bare name would be ambiguous.
    t.Operation("ConstantOn", static_cast<void (Highlighter::*)()>(&Highlighter::ConstantOn));
    t.Operation("ConstantOff", &Highlighter::ConstantOff);
})
