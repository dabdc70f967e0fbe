/*
 * Builds canvases, rectangles, images and buttons for UI tests, and taps them with simulated
 * touches. The builders stack: a button is made on an image, an image on a rectangle, and a
 * rectangle under a given parent, with the world owning the objects and the callers holding
 * references. Siblings are drawn in the order they are made. Layout and touches take effect when
 * the world steps, so step before reading screen rectangles.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

// Small builders for UI trees made in code, and a probe that records the pointer events it hears.
namespace spn::test {

// The default reference matches a 1280x720 screen, giving one pixel per unit; a reference of
// 640x360 on that screen gives two.
inline GameObject& MakeCanvas(World& world, std::string name, int sortingOrder = 0,
                              glm::vec2 reference = {1280.0f, 720.0f}, float match = 1.0f) {
    GameObject& go = world.CreateObject(std::move(name));
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    auto& scaler = go.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = reference;
    scaler.matchWidthOrHeight = match;
    return go;
}

// Left at its defaults this is a 100x100 rectangle centred in its parent. Designated initialisers
// must follow the field order.
struct RectSpec {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    // Added to the span between the anchors: {0, 0} with anchors from 0 to 1 fills the parent,
    // while equal anchors make it the plain size.
    glm::vec2 size{100.0f};
};

inline RectTransform& MakeRect(World& world, std::string name, GameObject& parent, const RectSpec& spec) {
    GameObject& go = world.CreateObject(std::move(name), &parent.transform());
    auto& rect = go.AddComponent<RectTransform>();
    rect.anchorMin = spec.anchorMin;
    rect.anchorMax = spec.anchorMax;
    rect.pivot = spec.pivot;
    rect.sizeDelta = spec.size;
    rect.SetAnchoredPosition(spec.position);
    return rect;
}

// A rectangle of the given size centred at `centre` (canvas units from the parent's centre), with an image.
inline Image& MakeImage(World& world, std::string name, GameObject& parent, glm::vec2 centre, glm::vec2 size) {
    RectTransform& rect = MakeRect(world, std::move(name), parent, {.position = centre, .size = size});
    return rect.gameObject().AddComponent<Image>();
}

// The count is kept by address, so it must outlive any click on the button; with null no listener
// is added.
inline Button& MakeButton(World& world, std::string name, GameObject& parent, glm::vec2 centre, glm::vec2 size,
                          int* clicks = nullptr) {
    Image& image = MakeImage(world, std::move(name), parent, centre, size);
    Button& button = image.gameObject().AddComponent<Button>();
    if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

// One tap of a finger: down in one frame, up in the next.
inline void Tap(World& world, glm::vec2 at, int finger = 0) {
    world.input().QueueTouch(finger, at, TouchPhase::Began);
    world.Step(0.02f);
    // Lifting at the same point keeps the finger's travel at zero, so the touch cannot turn into a
    // drag.
    world.input().QueueTouch(finger, at, TouchPhase::Ended);
    world.Step(0.02f);
}

// Sends each pointer callback to Note under a short name. Several probes may share one log, which
// then shows the order of events across objects, while each keeps its own event data.
class PointerProbe final : public Component,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    // The log is borrowed: it must not be null and must outlive the probe's last event.
    explicit PointerProbe(std::vector<std::string>* log) : log_(log) {}
    bool WantsUpdates() const override { return false; }

    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Note("init", e); }
    void OnReleasePotentialDrag(PointerEventData& e) override { Note("release", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

    // One entry per event heard by this probe, so indices match the log only when no other probe
    // writes to it.
    std::vector<PointerEventData> seen;

private:
    void Note(const char* what, const PointerEventData& e) {
        // The event is stored by value, so later changes to the caller's data do not alter what
        // was recorded.
        log_->push_back(what);
        seen.push_back(e);
    }
    std::vector<std::string>* log_;
};

}  // namespace spn::test
