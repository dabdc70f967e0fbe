#include "game/camera/CameraHolder.hpp"

#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Rotations.hpp"
#include "engine/reflect/Registry.hpp"
#include "packages/touchinput/TouchInput.hpp"

namespace spn::game {

namespace {
constexpr float kMinDistance = 2.0f;
constexpr float kWheelDistance = -20.0f;
constexpr float kTurnScale = 0.02f;
// The top-left corner that turns nothing, in pixels of a screen of up to 200 dots per inch.
constexpr float kCornerWidth = 380.0f;
constexpr float kCornerHeight = 250.0f;
constexpr float kCornerDensity = 200.0f;
// A finger's pixels count as the mouse's do on the "Mouse X" and "Mouse Y" axes.
constexpr float kTouchAxisPerPixel = 0.1f;
}  // namespace

float CameraHolder::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return math::Clamp(angle, min, max);
}

void CameraHolder::Start() {
    const glm::vec3 angles = transform().EulerAngles();
    x = angles.y;
    // Signed, so that a camera placed looking slightly up starts at its own pitch, not at 350.
    y = math::DeltaAngle(0.0f, angles.x);
}

bool CameraHolder::InDeadCorner() const {
    World& w = world();
    const float dpi = w.platform().ScreenDpi();
    const float scale = dpi < kCornerDensity ? 1.0f : dpi / kCornerDensity;
    const glm::vec3 mouse = TouchInput::mousePosition(w);
    const float fromTop = static_cast<float>(w.platform().ScreenSize().y) - mouse.y;
    return mouse.x < kCornerWidth * scale && fromTop < kCornerHeight * scale;
}

void CameraHolder::LateUpdate() {
    World& w = world();
    // The floor comes after the wheel, so a quick wheel never puts the camera through the object.
    currDistance += TouchInput::GetAxis(w, "Mouse ScrollWheel") * kWheelDistance;
    if (currDistance < kMinDistance) currDistance = kMinDistance;

    if (Holder && (TouchInput::GetMouseButton(w, 0) || TouchInput::GetMouseButton(w, 1))) {
        if (InDeadCorner()) return;
        w.platform().SetCursorLocked(true);
        const glm::vec2 motion = PointerMotion();
        x += motion.x * xRotate * kTurnScale;
        y -= motion.y * yRotate * kTurnScale;
        y = ClampAngle(y, yMinLimit, yMaxLimit);
        Reposition();
    } else {
        w.platform().SetCursorLocked(false);
    }
    if (Holder && prevDistance != currDistance) {
        prevDistance = currDistance;
        Reposition();
    }
}

glm::vec2 CameraHolder::PointerMotion() const {
    World& w = world();
    // A phone feeds no mouse axes: the finger that stands in for the pointer turns the camera.
    if (w.input().TouchCount() > 0) return w.input().GetTouch(0).deltaPosition * kTouchAxisPerPixel;
    return {TouchInput::GetAxis(w, "Mouse X"), TouchInput::GetAxis(w, "Mouse Y")};
}

void CameraHolder::Reposition() {
    const glm::quat rotation = math::Euler({y, x, 0.0f});
    transform().SetPositionAndRotation(Holder->Position() + rotation * glm::vec3(0.0f, 0.0f, -currDistance),
                                       rotation);
}

}  // namespace spn::game

SPN_REGISTER_COMPONENT(spn::game::CameraHolder, [](spn::TypeBuilder<spn::game::CameraHolder>& t) {
    using spn::game::CameraHolder;
    t.Field("Holder", &CameraHolder::Holder);
    t.Field("currDistance", &CameraHolder::currDistance);
    t.Field("xRotate", &CameraHolder::xRotate);
    t.Field("yRotate", &CameraHolder::yRotate);
    t.Field("yMinLimit", &CameraHolder::yMinLimit);
    t.Field("yMaxLimit", &CameraHolder::yMaxLimit);
    t.Field("prevDistance", &CameraHolder::prevDistance);
    t.Field("x", &CameraHolder::x);
    t.Field("y", &CameraHolder::y);
})
