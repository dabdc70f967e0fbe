#include "engine/pointer/ScenePointerEvents.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/pointer/PressHandler.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/EventSystem.hpp"

namespace spn {

namespace {

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* object) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.Get() == object; });
}

template <class I, class F>
bool Execute(GameObject* object, F&& call) {
    return EventSystem::Execute<I>(object, std::forward<F>(call));
}

template <class I>
GameObject* FindHandler(GameObject* object) {
    return EventSystem::FindHandler<I>(object);
}

}  // namespace

void ScenePointerEvents::Run(World& world) {
    for (auto& [id, state] : pointers_) state.seen = false;

    Input& input = world.input();
    Frame frame;
    frame.ui = world.TryGet<EventSystem>();
    // Only TryGet: a system made now would join the frame's list while it is being walked.
    frame.physics = world.TryGet<PhysicsWorld>();
    if (frame.physics && (input.TouchCount() > 0 || input.mousePresent)) frame.camera = Camera::Main(world);

    for (int i = 0; i < input.TouchCount(); ++i) ProcessTouch(frame, input.GetTouch(i), i == 0);
    ProcessMouse(frame, input);

    // Pointers that went away without a proper end (a lost finger, the mouse unplugged).
    std::vector<int> gone;
    for (auto& [id, state] : pointers_)
        if (!state.seen) gone.push_back(id);
    for (int id : gone) Forget(id);
}

bool ScenePointerEvents::Raycast(glm::vec2 screenPoint, RaycastHit& hit) {
    Frame frame;
    frame.physics = world_.TryGet<PhysicsWorld>();
    frame.camera = frame.physics ? Camera::Main(world_) : nullptr;
    return Raycast(frame, screenPoint, hit);
}

bool ScenePointerEvents::Raycast(const Frame& frame, glm::vec2 screenPoint, RaycastHit& hit) const {
    const Camera* camera = frame.camera;
    if (!camera || !frame.physics) return false;
    const glm::vec4 view = camera->PixelRect();
    if (screenPoint.x < view.x || screenPoint.y < view.y || screenPoint.x >= view.x + view.z ||
        screenPoint.y >= view.y + view.w)
        return false;
    const Ray ray = camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
    // Out to the far plane, which lies further along the rays towards the corners.
    const float along = glm::dot(ray.direction, camera->transform().Forward());
    const float depth = camera->farClipPlane - std::max(camera->nearClipPlane, 0.0f);
    if (along <= 0.0f || depth <= 0.0f) return false;
    const uint32_t layers = eventMask & static_cast<uint32_t>(camera->cullingMask);
    return frame.physics->Raycast(ray, hit, depth / along, layers, hitTriggers) && hit.collider;
}

ScenePointerEvents::PointerState& ScenePointerEvents::State(int pointerId, PointerButton button) {
    auto [it, made] = pointers_.try_emplace(pointerId);
    if (made) {
        it->second.data.pointerId = pointerId;
        it->second.data.button = button;
    }
    it->second.seen = true;
    return it->second;
}

void ScenePointerEvents::Aim(PointerState& state, const RaycastHit* hit) {
    if (state.heldByUi) hit = nullptr;
    PointerEventData& d = state.data;
    d.pointerCurrentRaycast = hit ? &hit->collider->gameObject() : nullptr;
    d.pointerCollider = hit ? hit->collider : nullptr;
    d.worldPosition = hit ? hit->point : glm::vec3(0.0f);
    d.worldNormal = hit ? hit->normal : glm::vec3(0.0f);
}

void ScenePointerEvents::ProcessTouch(const Frame& frame, const Touch& touch, bool first) {
    const bool known = pointers_.contains(touch.fingerId);
    PointerState& state = State(touch.fingerId, PointerButton::Left);
    PointerEventData& d = state.data;
    d.delta = known && touch.phase != TouchPhase::Began ? touch.position - d.position : glm::vec2(0.0f);
    d.position = touch.position;

    const bool overUi = frame.ui && frame.ui->IsPointerOverGameObject(touch.fingerId);
    if (touch.phase == TouchPhase::Began) {
        if (d.pressed) Release(state, false);  // a landing without a lift seen before it
        state.heldByUi = overUi;
        state.primary = first;  // no other finger is down
    }
    RaycastHit hit;
    const bool any = !overUi && Raycast(frame, touch.position, hit);
    Aim(state, any ? &hit : nullptr);
    UpdateHover(state, d.pointerCurrentRaycast.Get());

    switch (touch.phase) {
        case TouchPhase::Began:
            if (!state.heldByUi) Press(state);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Hold(state);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            Hold(state);
            // A cancelled touch (the system took it) clicks nothing.
            if (d.pressed) Release(state, touch.phase == TouchPhase::Ended);
            state.heldByUi = false;
            UpdateHover(state, nullptr);  // a lifted finger is over nothing any more
            break;
    }
}

void ScenePointerEvents::ProcessMouse(const Frame& frame, Input& input) {
    if (!input.mousePresent) return;
    const glm::vec2 position(input.MousePosition());
    const bool simulating = input.SimulateTouchWithMouse();
    const bool overUi = frame.ui && frame.ui->IsPointerOverGameObject(kMouseLeftPointer);
    RaycastHit hit;
    const bool any = !simulating && !overUi && Raycast(frame, position, hit);

    constexpr int ids[] = {kMouseLeftPointer, kMouseRightPointer, kMouseMiddlePointer};
    constexpr PointerButton buttons[] = {PointerButton::Left, PointerButton::Right, PointerButton::Middle};
    for (int b = 0; b < 3; ++b) {
        const bool known = pointers_.contains(ids[b]);
        PointerState& state = State(ids[b], buttons[b]);
        PointerEventData& d = state.data;
        d.delta = known ? position - d.position : glm::vec2(0.0f);
        d.position = position;
        const auto aim = [&] {
            Aim(state, any ? &hit : nullptr);
            if (b == 0) UpdateHover(state, d.pointerCurrentRaycast.Get());
        };
        const auto startPress = [&] {
            state.heldByUi = overUi;
            state.primary = b == 0;
            aim();
            if (!state.heldByUi) Press(state);
        };
        if (simulating) {
            // Finger 0 carries the left button now.
            if (d.pressed) Release(state, false);
            state.heldByUi = false;
            aim();
            continue;
        }
        aim();

        const bool down = input.GetMouseButtonDown(b);
        const bool up = input.GetMouseButtonUp(b);
        const bool held = input.GetMouseButton(b);
        if (down && up && held) {  // released and pressed again within the frame
            if (d.pressed) Release(state, true);
            startPress();
        } else if (down && up) {  // a click within the frame
            if (d.pressed) Release(state, false);
            startPress();
            if (d.pressed) Release(state, true);
            state.heldByUi = false;
        } else if (down) {
            if (d.pressed) Release(state, false);
            startPress();
        } else if (up) {
            Hold(state);
            if (d.pressed) Release(state, true);
            state.heldByUi = false;
        } else if (held) {
            Hold(state);
        }
    }
}

void ScenePointerEvents::UpdateHover(PointerState& state, GameObject* target) {
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(&t->gameObject());
    if (chain.size() == state.hovered.size() &&
        std::equal(chain.begin(), chain.end(), state.hovered.begin(),
                   [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.Get() == b.Get(); }))
        return;
    const std::vector<Ref<GameObject>> old = std::move(state.hovered);
    state.hovered = chain;
    state.data.pointerEnter = target;
    for (const Ref<GameObject>& o : old)
        if (GameObject* object = o.Get(); object && !Contains(chain, object))
            Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(state.data); });
    for (const Ref<GameObject>& n : chain)
        if (GameObject* object = n.Get(); object && !Contains(old, object))
            Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(state.data); });
}

void ScenePointerEvents::Press(PointerState& state) {
    PointerEventData& d = state.data;
    d.pressed = true;
    d.dragging = false;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.delta = glm::vec2(0.0f);
    GameObject* hit = d.pointerCurrentRaycast.Get();
    d.rawPointerPress = hit;
    state.clickTarget = FindHandler<IPointerClickHandler>(hit);

    GameObject* pressed =
        EventSystem::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only clicks still counts as pressed, so that it can be released.
    d.pointerPress = pressed ? pressed : state.clickTarget.Get();
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });

    if (state.primary && hit) {
        state.pressTarget = hit;
        Execute<IPressHandler>(hit, [&](IPressHandler& h) { h.OnPressDown(d); });
    }
}

void ScenePointerEvents::Hold(PointerState& state) {
    PointerEventData& d = state.data;
    if (!d.pressed) return;
    if (d.pointerDrag && d.delta != glm::vec2(0.0f)) {
        if (!d.dragging && (!d.useDragThreshold || glm::distance(d.pressPosition, d.position) >= dragThreshold)) {
            Execute<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
            // A drag taken by another object than the pressed one releases the press, without a click.
            if (GameObject* pressed = d.pointerPress.Get(); pressed != d.pointerDrag.Get()) {
                Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.pointerPress = nullptr;
                d.eligibleForClick = false;
            }
        }
        if (d.dragging) Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
    if (state.primary) Execute<IPressHandler>(state.pressTarget.Get(), [&](IPressHandler& h) { h.OnPressHeld(d); });
}

void ScenePointerEvents::Release(PointerState& state, bool allowClick) {
    PointerEventData& d = state.data;
    d.pressed = false;
    Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(d.pointerCurrentRaycast.Get());
    if (allowClick && d.eligibleForClick && clickTarget && clickTarget == state.clickTarget.Get())
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    Execute<IInitializePotentialDragHandler>(d.pointerDrag.Get(),
                                             [&](IInitializePotentialDragHandler& h) { h.OnReleasePotentialDrag(d); });
    if (state.primary) Execute<IPressHandler>(state.pressTarget.Get(), [&](IPressHandler& h) { h.OnPressUp(d); });
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    state.clickTarget = nullptr;
    state.pressTarget = nullptr;
    state.primary = false;
}

void ScenePointerEvents::Forget(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerState& state = it->second;
    if (state.data.pressed) Release(state, false);
    state.heldByUi = false;
    Aim(state, nullptr);
    UpdateHover(state, nullptr);
    pointers_.erase(it);
}

const PointerEventData* ScenePointerEvents::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

}  // namespace spn
