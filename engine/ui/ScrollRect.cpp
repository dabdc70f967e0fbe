/*
 * Moves a content rectangle inside a view, both from pointer drags and from a per-frame step that
 * coasts or springs back. Both routes measure the content in the view's local space, ask
 * CalculateOffset for the correction to the edges, and write through SetContentPosition, which
 * holds a locked axis still. While dragging_ is set, LateUpdate does not move the content but
 * measures the drag's speed, so velocity is ready when the finger lifts. One pointer at a time
 * owns the drag.
 */
#include "engine/ui/ScrollRect.hpp"

#include <cmath>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Vectors.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/RectTransform.hpp"

namespace spn {

namespace {

// How far an over-stretch of `overStretch` shows: it grows ever slower, never past the view's size.
float RubberDelta(float overStretch, float viewSize) {
    // A view without size would divide by zero below.
    if (viewSize <= 0.0f) return 0.0f;
    // For a view 200 wide, an over-stretch of 100 gives 1 - 1 / 1.275 = 0.216, so about 43 units
    // show, with the sign of the over-stretch.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * math::Sign(overStretch);
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// Takes the corners through screen pixels into the view's space, so the result is the axis-aligned
// box around the content even when it is rotated or scaled. Returns false, with bounds untouched,
// when a rectangle is missing or the view has no area on screen.
bool ScrollRect::ContentBounds(UiRect& bounds) const {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return false;
    glm::vec2 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const glm::vec2& corner : c->WorldCorners()) {
        glm::vec2 local;
        if (!view->ScreenToLocal(corner, local)) return false;
        lo = first ? local : glm::min(lo, local);
        hi = first ? local : glm::max(hi, local);
        first = false;
    }
    bounds = UiRect{lo, hi - lo};
    return true;
}

// With the view spanning -100 to 100 and wider content whose lower edge would land at -80, the
// result on that axis is -20. A locked axis stays 0.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    UiRect bounds;
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c || !ContentBounds(bounds)) return offset;
    const UiRect viewBounds = view->Rect();
    const bool allowed[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!allowed[axis]) continue;
        const float lo = bounds.min[axis] + delta[axis];
        const float hi = lo + bounds.size[axis];
        // Content 50 wide in a view from -100 to 100 rests with its lower edge at -100 for pivot
        // 0, -25 for 0.5 and 50 for 1.
        if (bounds.size[axis] < viewBounds.size[axis]) {
            // Smaller than the view: it rests where its pivot puts it.
            const float rest = viewBounds.min[axis] + (viewBounds.size[axis] - bounds.size[axis]) * c->pivot[axis];
            offset[axis] = rest - lo;
        } else if (lo - viewBounds.min[axis] > 0.001f) {
            offset[axis] = viewBounds.min[axis] - lo;
        } else if (viewBounds.max()[axis] - hi > 0.001f) {
            offset[axis] = viewBounds.max()[axis] - hi;
        }
        // Residues this small count as settled, so LateUpdate does not go on correcting them.
        if (std::abs(offset[axis]) <= 0.001f) offset[axis] = 0.0f;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    velocity = glm::vec2(0.0f);  // a finger on the view catches the coasting content
    onPress.Invoke();
}

void ScrollRect::OnReleasePotentialDrag(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) onRelease.Invoke();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!content && !warnedNoContent_) {
        LogWarning(fmt::format("ui: scroll view {} has no content to move; set its content field", transform().Path()));
        warnedNoContent_ = true;
    }
    if (eventData.button != PointerButton::Left || dragging_ || !content) return;
    RectTransform* view = ViewRect();
    // From the press, not from where the drag threshold was crossed: the point the finger
    // landed on stays under it.
    if (!view || !view->ScreenToLocal(eventData.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    dragPointer_ = eventData.pointerId;
}

// The position is rebuilt from the drag's start on each event, so the rubber effect does not pile
// up from one event to the next.
void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.pointerId != dragPointer_ || !content) return;
    glm::vec2 local;
    RectTransform* view = ViewRect();
    if (!view || !view->ScreenToLocal(eventData.position, local)) return;
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    // The content has not moved yet, so the planned move is passed as delta.
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // Adding the offset put the content at its limit, which is final for Clamped. Elastic gives
    // part of the pull back: an offset of -100 in a view 200 wide leaves the content about 43 past
    // the edge.
    if (movementType == MovementType::Elastic) {
        const glm::vec2 viewSize = view->Rect().size;
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
    SetContentPosition(position);
}

// Another pointer's release does not end the drag. velocity stays as LateUpdate measured it, and
// coasting starts from there.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.pointerId == dragPointer_) dragging_ = false;
}

// dragging_ must not outlive a disable, since OnBeginDrag refuses a new drag while it is set.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = world().time.unscaledDeltaTime;
    // The speed measured below is divided by dt.
    if (dt <= 0.0f) return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        const bool allowed[2] = {horizontal, vertical};
        for (int axis = 0; axis < 2; ++axis) {
            if (!allowed[axis]) {
                velocity[axis] = 0.0f;
            } else if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                // SmoothDamp updates speed in place, so the spring's motion carries over between
                // frames and coasting content enters it at the speed it had.
                position[axis] = math::SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                velocity[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.135,
                // a velocity of 1000 is about 367 after half a second.
                velocity[axis] *= std::pow(decelerationRate, dt);
                // The decay only approaches zero, so less than one unit per second counts as
                // stopped.
                if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        // Runs before the write, so the content is not placed past an edge first and pulled back
        // later.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        const glm::vec2 measured = (c->anchoredPosition() - previousPosition_) / dt;
        // Moves about 16% of the way to the measured speed in a 16 ms frame, which evens out jerky
        // pointer movement.
        velocity = math::Lerp(velocity, measured, dt * 10.0f);
    }
    // Also stored on frames without a drag, so a drag's first measurement does not include earlier
    // movement.
    previousPosition_ = c->anchoredPosition();
}

glm::vec2 ScrollRect::normalizedPosition() {
    glm::vec2 out(0.0f);
    UiRect bounds;
    RectTransform* view = ViewRect();
    if (!view || !ContentBounds(bounds)) return out;
    const UiRect viewBounds = view->Rect();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.size[axis] - viewBounds.size[axis];
        // With nothing hidden there is no range to divide by, so the answer is one end or the
        // other. Otherwise, content 600 wide with its lower edge at -300 in a view from -100 to
        // 100 hides 400 and gives 200 / 400 = 0.5.
        if (hidden <= 0.001f)
            out[axis] = viewBounds.min[axis] > bounds.min[axis] ? 1.0f : 0.0f;
        else
            out[axis] = (viewBounds.min[axis] - bounds.min[axis]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    UiRect bounds;
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c || !ContentBounds(bounds)) return;
    const UiRect viewBounds = view->Rect();
    glm::vec2 anchored = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = bounds.size[axis] - viewBounds.size[axis];
        // For that same content, position 1 wants the lower edge at -500, so the content shifts by
        // -200. The position is not clamped to 0..1 here.
        const float wantedMin = viewBounds.min[axis] - position[axis] * hidden;
        anchored[axis] += wantedMin - bounds.min[axis];
    }
    SetContentPosition(anchored);
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::ScrollRect, [](spn::TypeBuilder<spn::ScrollRect>& t) {
    using spn::ScrollRect;
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("onPress", &ScrollRect::onPress);
    t.Field("onRelease", &ScrollRect::onRelease);
    t.Operation("StopMovement", &ScrollRect::StopMovement);
})
