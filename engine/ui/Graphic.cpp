/*
 * Gives drawn UI elements their rectangle, final colour and default hit test, looking the
 * rectangle and canvas up afresh on each call.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace spn {

void Graphic::Awake() {
    if (!rectTransform()) gameObject().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::rootCanvas() const {
    const RectTransform* rect = rectTransform();
    return rect ? rect->RootCanvas() : nullptr;
}

// Alphas multiply: a color of 0.8, a tint of 0.5 and groups giving 0.5 draw at 0.2.
glm::vec4 Graphic::DrawColor() const {
    glm::vec4 c = color * tint;
    c.a *= CanvasGroup::AlphaAt(gameObject());
    return c;
}

// Without a RectTransform nothing is hit.
bool Graphic::HitTest(glm::vec2 screenPoint) const {
    RectTransform* rect = rectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Graphic, [](spn::TypeBuilder<spn::Graphic>& t) {
    t.Field("color", &spn::Graphic::color);
    t.Field("raycastTarget", &spn::Graphic::raycastTarget);
})
