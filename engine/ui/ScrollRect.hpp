#pragma once
#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/events/SceneEvent.hpp"
#include "engine/reflect/EnumNames.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/UiRect.hpp"

namespace spn {

class RectTransform;

// Unrestricted: the content goes anywhere. Elastic: it can be pulled past the edges and springs
// back. Clamped: it stops at the edges.
enum class MovementType { Unrestricted, Elastic, Clamped };
constexpr auto EnumNames(MovementType) {
    return std::to_array<EnumName<MovementType>>({
        {"Unrestricted", MovementType::Unrestricted},
        {"Elastic", MovementType::Elastic},
        {"Clamped", MovementType::Clamped},
    });
}

// A scroll view: a finger drags the content (a child rectangle, usually larger than the view)
// around inside the viewport; on release it coasts with a velocity that decays by
// decelerationRate per second while inertia is on. Positions and velocity are the content's
// anchoredPosition units (canvas units) and per second of real time.
class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // unset: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    glm::vec2 velocity{0.0f};
    // A pointer pressed somewhere on the view (also on a button inside it), and released.
    SceneEvent onPress;
    SceneEvent onRelease;

    bool dragging() const { return dragging_; }
    // 0 with the content at its left / bottom edge in the view, 1 at its right / top edge.
    glm::vec2 normalizedPosition();
    void SetNormalizedPosition(glm::vec2 position);
    void StopMovement() { velocity = glm::vec2(0.0f); }

    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnReleasePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    RectTransform* ViewRect() const;
    // The content's rectangle in the view's local space.
    bool ContentBounds(UiRect& bounds) const;
    // How far the content, moved by delta, must go back to sit properly in the view.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);

    bool dragging_ = false;
    bool warnedNoContent_ = false;
    int dragPointer_ = 0;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
};

}  // namespace spn
