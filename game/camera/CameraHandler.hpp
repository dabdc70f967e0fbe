#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/callbacks/CallbackList.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/camera/CameraValues.hpp"
#include "game/core/Singleton.hpp"

namespace spn {
class Camera;
}

namespace spn::game {

// The close-up rig: the player turns the view round a target by dragging (the middle mouse
// button on the desktop, a finger on the right part of a touch screen) and zooms by pinching or
// with the mouse wheel, which narrows or widens the camera's field of view between 33 and 40
// degrees. Three nested transforms: the root (this object) follows the target and holds the
// heading, `pivot` holds the tilt and the shoulder offset, `camTrans` the camera's distance.
// The tuning comes from a CameraValues file; the preset views switch tuning and target.
class CameraHandler final : public Component, public Singleton<CameraHandler> {
public:
    std::shared_ptr<CameraValues> values;
    std::vector<std::shared_ptr<CameraValues>> CameraStates;
    Ref<Transform> pivot;
    Ref<Transform> camTrans;
    bool leftAim = false;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    float smoothX = 0.0f;
    float smoothY = 0.0f;
    float smoothXVelocity = 0.0f;
    float smoothYVelocity = 0.0f;
    float lookAngle = 0.0f;
    float tiltAngle = 0.0f;
    float delta = 0.0f;
    Ref<Transform> target;
    std::vector<Ref<Transform>> Head_Targets;
    Ref<Transform> mTransform;
    Ref<Transform> states;
    Ref<Camera> cam;
    bool canControl = true;
    float mouseScrollSpeed = 2.0f;
    // Every zoom step, before the field of view changes: (oldDistance, newDistance).
    CallbackList<float, float> onPinch;

    // The stored or the scene's rig; null, with "There is no camera handler in the scene" logged,
    // when there is none.
    static CameraHandler* Instance(World& world);

    void Awake() override { StoreInstance(this); }
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void Init(Transform* newTarget);
    void ChangeCameraTarget(Transform* newTarget);
    void SetControls(bool canCtr);
    void Switch_To_HairCutting();
    void Mask_Peeling();
    void Eyebrow_Cam();
    void Zoom();
    void OnPinch(glm::vec2 center, float oldDistance, float newDistance, glm::vec2 touchDelta);
    void HandleRotation();
    void HandleMovement();

private:
    // Tuning and target of preset `index`; false, changing nothing, when the scene has no such entry.
    bool UsePreset(size_t index);
    void FollowTarget();
    void ReadMouse();
    void ReadTouches();
};

}  // namespace spn::game
