#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace spn::game {

// A mouse orbit camera round a held object: dragging with the left or right button turns it
// (the cursor hidden and held meanwhile), the mouse wheel changes the distance. Presses in the
// screen's top-left corner, where the HUD's buttons are, turn nothing. On a touch screen the
// first finger turns it as the mouse would.
class CameraHolder final : public Component {
public:
    Ref<Transform> Holder;
    float currDistance = 5.0f;
    float xRotate = 250.0f;
    float yRotate = 120.0f;
    float yMinLimit = -20.0f;
    float yMaxLimit = 80.0f;
    float prevDistance = 0.0f;
    float x = 0.0f;  // yaw, degrees
    float y = 0.0f;  // pitch, degrees

    void Start() override;
    void LateUpdate() override;

    // The angle brought into range: +360 below -360, -360 above 360, then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

private:
    bool InDeadCorner() const;
    // This frame's turn input: the mouse axes, or the first finger's travel on the same scale.
    glm::vec2 PointerMotion() const;
    void Reposition();
};

}  // namespace spn::game
