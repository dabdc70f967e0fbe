#pragma once
// Placing Bullet objects from transforms. Internal to the physics module.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.hpp"
#include "engine/physics/BulletConvert.hpp"

namespace spn {

// Bullet multiplies the frictions of the two sides: each side gets the root of the friction
// a pair should have.
inline constexpr float kFriction = 0.7745967f;  // sqrt(0.6)
inline constexpr float kMinMass = 1e-4f;

// The Bullet transform of something at `offset` (in the rotated frame) from a pose.
inline btTransform Place(const glm::vec3& position, const glm::quat& rotation, const btVector3& offset) {
    btTransform t(ToBullet(rotation), ToBullet(position));
    t.setOrigin(t.getOrigin() + t.getBasis() * offset);
    return t;
}

// The pose of `t` in the frame of its ancestor `body`, in world units: built from local values
// only, so it comes out bit for bit the same wherever the body is.
inline void RelativePose(const Transform& body, const Transform& t, glm::vec3& position, glm::quat& rotation) {
    position = glm::vec3(0.0f);
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* x = &t; x != nullptr && x != &body; x = x->parent()) {
        position = x->LocalPosition() + x->LocalRotation() * (x->LocalScale() * position);
        rotation = x->LocalRotation() * rotation;
    }
    position *= body.LossyScale();
    rotation = glm::normalize(rotation);
}

}  // namespace spn
