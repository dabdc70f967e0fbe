/*
 * Places a UI rectangle relative to its parent's and converts between screen points and the
 * rectangle. Sizes are computed on demand up the parents, while positions are written to the
 * Transform by Sync. The Transform can also be moved from outside, so lastWritten_ and placed_
 * tell such a move from an anchored position not yet applied. The corner and screen queries sync
 * the whole chain first, which is why they may write to Transforms.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/reflect/Registry.hpp"
#include "engine/ui/Canvas.hpp"

namespace spn {

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Keeps overwriting the result on the way up, so the outermost canvas wins over nested ones.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::IsRootCanvas() const {
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

glm::vec2 RectTransform::EffectivePivot() const { return IsRootCanvas() ? glm::vec2(0.5f) : pivot; }

// The anchors take a share of the parent and sizeDelta adds to it: under a parent 800 wide,
// anchors 0.25 to 0.75 with a sizeDelta of -20 give 380.
glm::vec2 RectTransform::Size() const {
    if (IsRootCanvas()) return gameObject().GetComponent<Canvas>()->Size();
    if (const RectTransform* parent = ParentRect()) return parent->Size() * (anchorMax - anchorMin) + sizeDelta;
    return sizeDelta;
}

// Local space has its origin at the pivot: a width of 200 with pivot 0.5 runs from -100 to 100.
UiRect RectTransform::Rect() const {
    const glm::vec2 size = Size();
    return UiRect{-EffectivePivot() * size, size};
}

// The point anchoredPosition is measured from, in the parent's local space. With a parent running
// from -400 to 400, anchors 0.25 to 0.75 and pivot 0, x is -400 + 800 × 0.25 = -200.
glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    const UiRect parentRect = parent->Rect();
    return parentRect.min + parentRect.size * glm::mix(anchorMin, anchorMax, pivot);
}

// Reports an outside move of the Transform at once, without waiting for Sync to adopt it.
glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec2 local(transform().LocalPosition());
    if (placed_ && local != lastWritten_) return local - AnchorReference();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = position;
    placed_ = false;  // the new value wins over whatever the Transform holds
    Sync();
}

// Leaves the Transform alone; the next Sync applies the value, and the cleared placed_ keeps it
// from being overwritten by the old place.
void RectTransform::RestoreAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = position;
    placed_ = false;
}

void RectTransform::Sync() {
    if (IsRootCanvas()) {
        gameObject().GetComponent<Canvas>()->PlaceOnScreen();
        return;
    }
    const glm::vec2 reference = AnchorReference();
    const glm::vec3 local = transform().LocalPosition();
    // Someone moved the Transform itself (a parent change keeping the world pose, a follower
    // writing screen positions): that move is the element's new place.
    if (placed_ && glm::vec2(local) != lastWritten_) anchoredPosition_ = glm::vec2(local) - reference;
    // When only the parent's size changed, anchoredPosition_ is kept and the element follows: a
    // reference going from -200 to -300 with an offset of 20 moves it from -180 to -280.
    const glm::vec2 target = reference + anchoredPosition_;
    if (glm::vec2(local) != target) transform().SetLocalPosition({target, local.z});
    lastWritten_ = target;
    placed_ = true;
}

// Parents are placed before children, up to the root canvas or the last parent with a
// RectTransform. Skipping them would leave the world matrix built on stale parents.
void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->IsRootCanvas() ? nullptr : r->ParentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

std::array<glm::vec2, 4> RectTransform::WorldCorners() {
    SyncChain();
    const UiRect r = Rect();
    const glm::mat4 m = transform().LocalToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // Bottom-left, top-left, top-right, bottom-right; ScreenToNormalized relies on this order for
    // its edges.
    return {at(r.min.x, r.min.y), at(r.min.x, r.max().y), at(r.max().x, r.max().y), at(r.max().x, r.min.y)};
}

// The upright box around the corners, so larger than the element when that is rotated.
UiRect RectTransform::ScreenRect() {
    const auto corners = WorldCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return UiRect{lo, hi - lo};
}

// Screen pixels to canvas units: at a scale of 2, 300 pixels become 150.
UiRect RectTransform::CanvasRect() {
    UiRect r = ScreenRect();
    const Canvas* canvas = RootCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return UiRect{r.min / scale, r.size / scale};
}

bool RectTransform::ScreenToNormalized(glm::vec2 screenPoint, glm::vec2& normalized) {
    // Measured along the rectangle's own edges on screen, so rotation and scale are honoured
    // without inverting a matrix (a zero scale on one axis is common while tweening).
    const auto c = WorldCorners();
    const glm::vec2 right = c[3] - c[0];
    const glm::vec2 up = c[1] - c[0];
    const float cross = right.x * up.y - right.y * up.x;
    // Edges that span no area give no answer, and normalized is left as it was.
    if (std::abs(cross) < 1e-12f) return false;
    const glm::vec2 d = screenPoint - c[0];
    // Solves d = x × right + y × up. With right (200, 0), up (0, 100) and d (50, 25), cross is
    // 20000 and the result (0.25, 0.25). Points outside fall beyond 0..1.
    normalized = {(d.x * up.y - d.y * up.x) / cross, (right.x * d.y - right.y * d.x) / cross};
    return true;
}

bool RectTransform::ScreenToLocal(glm::vec2 screenPoint, glm::vec2& local) {
    glm::vec2 n;
    if (!ScreenToNormalized(screenPoint, n)) return false;
    const UiRect r = Rect();
    local = r.min + n * r.size;
    return true;
}

// The edges count as inside; a collapsed rectangle contains nothing.
bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) {
    glm::vec2 n;
    return ScreenToNormalized(screenPoint, n) && n.x >= 0.0f && n.y >= 0.0f && n.x <= 1.0f && n.y <= 1.0f;
}

}  // namespace spn

SPN_REGISTER_COMPONENT(spn::RectTransform, [](spn::TypeBuilder<spn::RectTransform>& t) {
    using spn::RectTransform;
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::RestoreAnchoredPosition);
})
