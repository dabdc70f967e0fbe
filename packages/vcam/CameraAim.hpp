#pragma once
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/EnumNames.hpp"
#include "engine/reflect/Record.hpp"

namespace spn {

class Transform;

enum class CameraAimMode {
    HardLookAt = 0,  // faces the target exactly, every update
    Composer = 1,    // turns towards the target with damping on heading and pitch
};
constexpr auto EnumNames(CameraAimMode) {
    return std::to_array<EnumName<CameraAimMode>>({
        {"HardLookAt", CameraAimMode::HardLookAt},
        {"Composer", CameraAimMode::Composer},
    });
}

// How a virtual camera turns towards its look-at target. The camera stays level (no roll).
struct CameraAim {
    CameraAimMode m_Mode = CameraAimMode::Composer;
    glm::vec3 m_TrackedObjectOffset{0.0f};  // aim point from the target, in the target's own axes
    float m_HorizontalDamping = 0.5f;       // seconds, on the heading
    float m_VerticalDamping = 0.5f;         // seconds, on the pitch

    glm::vec3 AimPoint(const Transform& target) const;
    // The rotation after deltaTime, from `current`, of a camera at `position`. With `snap`
    // (or HardLookAt) it faces the aim point at once.
    glm::quat Aim(const glm::quat& current, const glm::vec3& position, const Transform& target, float deltaTime,
                  bool snap) const;

    static void Describe(RecordBuilder<CameraAim>& r);
};

}  // namespace spn
