/*
 * Places a UI tree on the screen and gives its size and scale. Enabling a canvas registers it in
 * the world's CanvasSet, and disabling or destroying it takes it out. The measurements build on
 * each other: SafeArea feeds ScreenSize, which feeds ScaleFactor and Size, and PlaceOnScreen
 * writes the results to the Transform. Each is computed anew on every call.
 */
#include "engine/ui/Canvas.hpp"

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/CanvasSet.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace spn {

void Canvas::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    world().Get<CanvasSet>().Add(*this);
    world().Get<EventSystem>();  // a canvas on screen takes pointer events
}

void Canvas::OnDisable() {
    if (CanvasSet* set = world().TryGet<CanvasSet>()) set->Remove(*this);
}

void Canvas::OnDestroy() {
    // Repeating the removal does no harm, as CanvasSet ignores a canvas it does not hold.
    if (CanvasSet* set = world().TryGet<CanvasSet>()) set->Remove(*this);
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

glm::vec4 Canvas::SafeArea() const {
    // Kept on the screen and never empty, whatever the platform reports.
    const glm::vec2 screen(world().platform().ScreenSize());
    const glm::vec4 safe = world().platform().SafeArea();
    const glm::vec2 min = glm::clamp(glm::vec2(safe.x, safe.y), glm::vec2(0.0f), screen);
    const glm::vec2 max = glm::clamp(glm::vec2(safe.x + safe.z, safe.y + safe.w), glm::vec2(0.0f), screen);
    // An area under one pixel on either side falls back to the whole screen, which also avoids a
    // zero size in the scaler.
    if (max.x - min.x < 1.0f || max.y - min.y < 1.0f) return {0.0f, 0.0f, screen.x, screen.y};
    return {min, max - min};
}

glm::vec2 Canvas::ScreenSize() const {
    const glm::vec4 safe = SafeArea();
    return {safe.z, safe.w};
}

float Canvas::ScaleFactor() const {
    if (!IsRootCanvas()) {
        const Canvas* root = nullptr;
        // Keeps overwriting `root` on the way up, so the topmost canvas wins. It has no canvas
        // above it, so the recursive call goes no deeper.
        for (const Transform* t = transform().parent(); t; t = t->parent())
            if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
        return root ? root->ScaleFactor() : 1.0f;
    }
    const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFor(ScreenSize()) : 1.0f;
}

glm::vec2 Canvas::Size() const {
    if (const RectTransform* rect = gameObject().GetComponent<RectTransform>(); rect && !IsRootCanvas())
        return rect->Size();
    // A 1600x900 area at scale 2 measures 800x450 canvas units.
    return ScreenSize() / ScaleFactor();
}

void Canvas::PlaceOnScreen() {
    const float scale = ScaleFactor();
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalScale(glm::vec3(scale));
    const glm::vec4 safe = SafeArea();
    // The position is the area's centre: x 100, y 0, 800 wide and 600 high gives (500, 300).
    transform().SetPosition(glm::vec3(glm::vec2(safe.x, safe.y) + glm::vec2(safe.z, safe.w) * 0.5f, 0.0f));
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::Canvas, [](spn::TypeBuilder<spn::Canvas>& t) {
    t.Field("renderMode", &spn::Canvas::renderMode);
    t.Field("sortingOrder", &spn::Canvas::sortingOrder);
})
