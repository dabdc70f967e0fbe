#pragma once
#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/ui/UiRect.hpp"

namespace spn {

class Canvas;

// The rectangle of a UI element, beside its Transform. The element's size and place follow
// its parent's rectangle through the anchors: each anchor is a point of the parent's rectangle
// (0,0 its lower-left corner, 1,1 its upper-right one). With both anchors equal the element
// keeps sizeDelta as its size; with anchors apart it stretches with the parent, sizeDelta then
// being what it adds to the anchored span. anchoredPosition places the pivot relative to the
// anchors. Units are canvas units: screen pixels divided by the canvas's scale factor.
//
// The hierarchy, rotation and scale are the Transform's: the rectangle writes the Transform's
// local x and y from anchoredPosition, and a move made on the Transform directly is taken back
// into anchoredPosition. Local z, rotation and scale are left to the Transform. Below a parent
// without a rectangle, anchoredPosition is simply the local x, y.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};  // 0..1 inside the rectangle
    glm::vec2 sizeDelta{100.0f};

    bool WantsUpdates() const override { return false; }

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    // The value as a scene gives it: it takes effect at the next layout, whatever the Transform
    // was given meanwhile, since the parents' rectangles may not be known yet.
    void RestoreAnchoredPosition(glm::vec2 position);

    // The rectangle in its own local space, relative to the pivot (as the Transform sees it).
    UiRect Rect() const;
    glm::vec2 Size() const;
    // The pivot actually used: a root canvas is always centred.
    glm::vec2 EffectivePivot() const;

    // Corners on screen in pixels (bottom-left origin): lower-left, upper-left, upper-right,
    // lower-right. Brings this element and its parents up to date first.
    std::array<glm::vec2, 4> WorldCorners();
    // The bounds of the corners on screen, in pixels.
    UiRect ScreenRect();
    // The bounds of the corners in the root canvas's units, origin at the canvas's lower-left corner.
    UiRect CanvasRect();
    bool ContainsScreenPoint(glm::vec2 screenPoint);
    // A screen point in this rectangle's local space (pivot origin, canvas units); false when
    // the rectangle has no area on screen.
    bool ScreenToLocal(glm::vec2 screenPoint, glm::vec2& local);
    // A screen point as a fraction of this rectangle: (0,0) its lower-left, (1,1) its upper-right.
    bool ScreenToNormalized(glm::vec2 screenPoint, glm::vec2& normalized);

    // The rectangle of the parent object, if it has one.
    RectTransform* ParentRect() const;
    // The canvas at the top of this element's hierarchy, if any.
    Canvas* RootCanvas() const;

    // Writes the Transform's local x, y from the anchors (or takes a direct move of the
    // Transform back into anchoredPosition). Layout calls it top-down every frame.
    void Sync();
    // Syncs the chain of parents from the top down to this one.
    void SyncChain();

private:
    // The point of the parent's rectangle (in the parent's local space) that anchoredPosition is measured from.
    glm::vec2 AnchorReference() const;
    bool IsRootCanvas() const;

    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 lastWritten_{0.0f};
    bool placed_ = false;  // the Transform has been written at least once
};

}  // namespace spn
