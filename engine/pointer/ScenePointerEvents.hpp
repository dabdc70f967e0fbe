#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.hpp"
#include "engine/core/WorldSystem.hpp"
#include "engine/pointer/RaycastLayers.hpp"
#include "engine/ui/PointerDispatch.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace spn {

class Camera;
class EventSystem;
class GameObject;
class Input;
class PhysicsWorld;
class World;
struct RaycastHit;
struct Touch;

// Pointer events on scene objects: the 3D half of the frame's pointer stage, run right after
// the UI's EventSystem (which brings it into the world; without UI, world.Get<ScenePointerEvents>()).
//
// Pointers are those of the UI, with the same ids: each finger by its finger id, the mouse's
// left, right and middle buttons as -1, -2 and -3 (hover follows the left one). A pointer that
// is over a UI element is the UI's, and so is a press that began over one, until its release.
// Otherwise a ray from the main camera (Camera::Main) through the pointer, inside the camera's
// viewport and out to its far plane, finds the nearest collider on a layer both the camera
// draws and eventMask holds (Ignore Raycast is not among them by default). Triggers are passed
// through unless hitTriggers: they are zones (a workstation's "Player" area, a drop zone) and
// would otherwise swallow the taps meant for the tools and parts inside them.
//
// The collider's object and its parents hear the UI's handler interfaces (EventHandlers.hpp)
// as they would on a UI element: enter and exit, down, up to the pressed object wherever the
// pointer is released, click when released over what took the press, potential drag, begin,
// drag and end once the pointer has moved dragThreshold pixels. The PointerEventData also holds
// the world point, normal and collider under the pointer. The primary pointer also drives the
// press hooks of IPressHandler on the collider's own object.
class ScenePointerEvents final : public WorldSystem {
public:
    explicit ScenePointerEvents(World& world) : WorldSystem({FrameStep::ScenePointerEvents}), world_(world) {}

    void Run(World& world, FrameStep step) override;

    uint32_t eventMask = kDefaultRaycastLayers;  // with the camera's culling mask
    bool hitTriggers = false;
    float dragThreshold = 10.0f;  // screen pixels

    // The pointer's state on scene objects this frame, or null when there is no such pointer.
    const PointerEventData* Pointer(int pointerId) const;
    // The collider under a screen point, as pointers see it (UI not considered); false when none.
    bool Raycast(glm::vec2 screenPoint, RaycastHit& hit);

private:
    struct PointerState : PointerTrack {
        Ref<GameObject> pressTarget;  // the collider's object that took the press hooks
        bool primary = false;         // drives the press hooks during its press
        bool heldByUi = false;        // pressed over the UI: the UI keeps it until release
    };

    struct Frame {
        EventSystem* ui = nullptr;
        Camera* camera = nullptr;
        PhysicsWorld* physics = nullptr;
    };

    bool Raycast(const Frame& frame, glm::vec2 screenPoint, RaycastHit& hit) const;
    // Points the pointer at what is under it now (nothing while the UI has it).
    void Aim(PointerState& state, const RaycastHit* hit);
    void ProcessTouch(const Frame& frame, const Touch& touch, bool first);
    void ProcessMouse(const Frame& frame, Input& input);
    void Press(PointerState& state);
    void Hold(PointerState& state);
    void Release(PointerState& state, bool allowClick);
    void Forget(int pointerId);

    World& world_;
    std::map<int, PointerState> pointers_;
};

}  // namespace spn
