/*
 * Walks from a graphic up through its parents, intersects the viewports of the enabled scroll
 * views it lies in, and rounds the result to whole pixels.
 */
#include "engine/ui/UiClip.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace spn {

std::optional<glm::ivec4> ClipRectOf(const Graphic& graphic) {
    const Transform& self = graphic.transform();
    std::optional<glm::vec4> clip;  // min x, min y, max x, max y
    for (const Transform* at = &self; at; at = at->parent()) {
        const ScrollRect* scroll = at->gameObject().GetComponent<ScrollRect>();
        if (!scroll || !scroll->isActiveAndEnabled()) continue;
        // A scroll view with no viewport set clips to its own rectangle.
        RectTransform* view =
            scroll->viewport ? scroll->viewport.Get() : at->gameObject().GetComponent<RectTransform>();
        if (!view) continue;
        // Only what lies inside the viewport is cut to it; a scroll bar beside it is not.
        if (&view->transform() != &self && !self.IsChildOf(view->transform())) continue;
        const UiRect r = view->ScreenRect();
        const glm::vec4 box(r.min, r.max());
        // The larger of the lower corners and the smaller of the upper ones.
        clip = clip ? glm::vec4(glm::max(glm::vec2(*clip), glm::vec2(box)),
                                glm::min(glm::vec2(clip->z, clip->w), glm::vec2(box.z, box.w)))
                    : box;
    }
    if (!clip) return std::nullopt;
    const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    // Rounds outwards so partly covered pixels stay: 10.4 to 20.2 gives x 10, width 11. Viewports
    // that lie apart give a negative extent, held at 0: an empty clip, not none.
    const int x1 = static_cast<int>(std::ceil(clip->z)), y1 = static_cast<int>(std::ceil(clip->w));
    return glm::ivec4(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

}  // namespace spn
