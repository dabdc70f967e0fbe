/*
 * Keeps the registered canvases and flattens their trees into one list of graphics in drawing
 * order. DrawList takes the sorted roots from RootCanvases and walks each tree with Collect. The
 * set holds plain pointers it does not own, so a canvas must be removed before it is destroyed.
 */
#include "engine/ui/CanvasSet.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace spn {

namespace {

void Collect(GameObject& object, std::vector<Graphic*>& out, bool isRoot) {
    if (!object.activeInHierarchy()) return;
    // A disabled nested canvas hides its whole subtree. The root needs no such check, since
    // RootCanvases has already filtered it.
    if (!isRoot)
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    // Runs before the children are visited, so parents sync first.
    if (RectTransform* rect = object.GetComponent<RectTransform>()) rect->Sync();
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : object.transform().Children()) Collect(child->gameObject(), out, false);
}

}  // namespace

void CanvasSet::Add(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void CanvasSet::Remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

std::vector<Canvas*> CanvasSet::RootCanvases() const {
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->IsRootCanvas()) keyed.emplace_back(c->transform().HierarchyPath(), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        // Paths compare element by element: {0, 2} comes before {1}.
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    for (auto& [key, c] : keyed) out.push_back(c);
    return out;
}

std::vector<Graphic*> CanvasSet::DrawList() {
    std::vector<Graphic*> out;
    for (Canvas* canvas : RootCanvases()) Collect(canvas->gameObject(), out, true);
    return out;
}

}  // namespace spn
