#pragma once
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/WorldSystem.hpp"
#include "engine/ui/PointerDispatch.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace spn {

class GameObject;
class Graphic;
class Input;
class World;
struct Touch;

// Turns this frame's touches and mouse into UI pointer events, early in the frame (before
// Update). A world service made on first use (every Canvas asks for it):
// world.Get<EventSystem>().
//
// Each finger is a pointer with its finger id; the mouse's left, right and middle buttons are
// pointers -1, -2 and -3 sharing the mouse position (hover events follow the left one). While
// the mouse stands in for finger 0 (Input::SimulateTouchWithMouse) its buttons send nothing of
// their own. What a pointer hits is the topmost raycast-target graphic under it: canvases by
// sortingOrder, then hierarchy order within a canvas, later siblings on top, skipping graphics
// below a canvas group that does not block raycasts.
//
// A press goes to the nearest IPointerDownHandler up from the hit; the release to the same
// object; a click when the release is over the element that would take a click at the press.
// A drag begins once the pointer has moved dragThreshold pixels from the press; it goes to the
// nearest IDragHandler, and if that is not the pressed object, the press is released there and
// then without a click (swiping a list does not press the button the finger landed on).
class EventSystem final : public WorldSystem {
public:
    // Pointer events on scene objects come with it, after the UI has had its turn.
    explicit EventSystem(World& world);

    void Run(World& world, FrameStep step) override;

    float dragThreshold = 10.0f;  // screen pixels

    // Whether the pointer is over a UI graphic that takes raycasts, as of this frame. A finger
    // still reports in the frame it lifts. Pointer -1 is the mouse; on a device without a mouse
    // it asks whether any finger is over the UI.
    bool IsPointerOverGameObject(int pointerId = kMouseLeftPointer) const;
    // Whether any pointer is: the mouse (when there is one) or a finger. For checks run from a
    // scene event, which know of no pointer in particular.
    bool IsAnyPointerOverGameObject() const;
    // The pointer's state this frame, or null when there is no such pointer.
    const PointerEventData* Pointer(int pointerId) const;
    // The topmost raycast-target graphic's object at a screen point, laid out afresh.
    GameObject* RaycastTopmost(glm::vec2 screenPoint);

    // How an event reaches its handlers; pointer events on scene objects go the same way.
    // Execute calls `call` on every on component of `object` that implements I, in component
    // order; true when there was one.
    template <class I, class F>
    static bool Execute(GameObject* object, F&& call) {
        if (!object) return false;
        std::vector<Ref<Component>> components;
        for (Component* c : object->GetComponents<Component>())
            if (dynamic_cast<I*>(c)) components.emplace_back(c);
        bool any = false;
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c || !c->isActiveAndEnabled()) continue;  // a previous handler may have switched it off
            any = true;
            call(*dynamic_cast<I*>(c));
        }
        return any;
    }
    template <class I>
    static bool HasHandler(const GameObject& object) {
        for (Component* c : object.GetComponents<Component>())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c)) return true;
        return false;
    }
    // The nearest object from `object` up through its parents with an on handler for I.
    template <class I>
    static GameObject* FindHandler(GameObject* object) {
        for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
            if (HasHandler<I>(t->gameObject())) return &t->gameObject();
        return nullptr;
    }
    template <class I, class F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& call) {
        GameObject* handler = FindHandler<I>(object);
        Execute<I>(handler, call);
        return handler;
    }

private:
    using PointerState = PointerTrack;

    GameObject* Raycast(glm::vec2 screenPoint) const;
    bool AnyFingerOverGameObject() const;
    void ProcessTouch(const Touch& touch);
    void ProcessMouse(Input& input);
    void Release(PointerState& state, bool allowClick);
    void Forget(int pointerId);

    World& world_;
    std::map<int, PointerState> pointers_;
    std::vector<Graphic*> drawList_;  // this frame's, while Run lasts
};

}  // namespace spn
